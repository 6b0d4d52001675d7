#include "analytics/EventLogFlusher.h"

#include "engine/World.h"
#include "platform/AppLifecycle.h"
#include "platform/EventLog.h"

namespace tk {

// The lifecycle belongs to the same game as this component and falls silent with it: no unsubscribing.
void EventLogFlusher::Awake() {
    log_ = world().GetService<EventLog>();  // the game's from its first frame to its last
    AppLifecycle* lifecycle = world().GetService<AppLifecycle>();
    if (!lifecycle || !log_) return;
    lifecycle->OnPause([this](bool paused) {
        if (!paused) return;
        if (EventLog* log = world().GetService<EventLog>()) log->Flush();
    });
    lifecycle->OnQuit([this] {
        if (EventLog* log = world().GetService<EventLog>()) log->Flush();
    });
}

// Unscaled: a slowed or stopped game still hands its lines on.
void EventLogFlusher::Update() {
    if (log_) log_->Advance(world().time.unscaledDeltaTime);
}

}  // namespace tk
