/*
 * Chooses where event lines go and builds one log with two services on top of it; with events off
 * all three stay null.
 */
#include "app/EventOutput.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "content/Game.h"

namespace tk {

// Hands over bare pointers and keeps the ownership, so this object must outlive their use by the
// game.
void EventOutput::AttachTo(GameServices& services) const {
    services.analytics = analytics.get();
    services.appEvents = appEvents.get();
    services.eventLog = log.get();
}

EventOutput OpenEventOutput(const std::optional<std::string>& target, const std::filesystem::path& dataDir,
                            const Clock& clock, std::size_t maxFileBytes) {
    EventOutput output;
    std::unique_ptr<EventLineSink> sink;
    if (!target) {
        sink = std::make_unique<EventFileSink>(dataDir / kEventsFileName, maxFileBytes);
    } else if (*target == kEventsOff) {
        return output;
    } else if (*target == kStandardOutput) {
        sink = std::make_unique<EventStreamSink>(stdout);
    } else {
        sink = std::make_unique<EventFileSink>(*target, maxFileBytes);
    }
    // Both services are built on this log, so it must exist before them. Being on the heap, it
    // keeps its address when `output` is returned.
    output.log = std::make_unique<EventLog>(clock, std::move(sink));
    output.analytics = std::make_unique<LocalAnalyticsService>(*output.log);
    output.appEvents = std::make_unique<LocalAppEventService>(*output.log);
    return output;
}

}  // namespace tk
