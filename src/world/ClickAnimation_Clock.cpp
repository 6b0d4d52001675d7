#include "world/ClickAnimation_Clock.h"

#include "core/EventManager.h"
#include "engine/World.h"
#include "world/ClickAnimation_Base.h"

namespace tk {

void ClickAnimation_Clock::Awake() {
    world().SetService(this);
    world().AddUpdatePhaseStart([this] { OnUpdatePhaseStart(); });
    // Subscribed before any click animation, so a tap empties the clock before they hear it.
    tapSub_ = EventManager::clickClickerButton.Connect<&ClickAnimation_Clock::OnTap>(this);
}

void ClickAnimation_Clock::OnTap() {
    ReleaseAll();
}

bool ClickAnimation_Clock::Join(ClickAnimation_Base& member) {
    if (world().InUpdatePhase()) return false;
    if (!members_.empty() && time_ != 0.0f) return false;
    if (members_.empty()) time_ = frameStartTime_ = 0.0f;
    member.clockIndex_ = static_cast<int>(members_.size());
    members_.push_back(&member);
    member.SetReceivesUpdates(false);
    return true;
}

// Stepped at the start of the phase, a member's own Update still to come this frame would not
// have counted yet.
float ClickAnimation_Clock::TimeOf(const ClickAnimation_Base& member) const {
    return world().UpdatePending(member) ? frameStartTime_ : time_;
}

void ClickAnimation_Clock::Leave(ClickAnimation_Base& member) {
    const auto i = static_cast<std::size_t>(member.clockIndex_);
    member.time = TimeOf(member);
    members_[i] = members_.back();
    members_[i]->clockIndex_ = static_cast<int>(i);
    members_.pop_back();
    member.clockIndex_ = -1;
    member.SetReceivesUpdates(true);
}

void ClickAnimation_Clock::ReleaseAll() {
    for (ClickAnimation_Base* m : members_) {
        m->time = time_;
        m->clockIndex_ = -1;
        m->SetReceivesUpdates(true);
    }
    members_.clear();
}

// The members' own step, `time += deltaTime` while below the shown time, done once; once it is
// over they wake before any Update runs, so each switches off in its own place in the frame.
void ClickAnimation_Clock::OnUpdatePhaseStart() {
    if (members_.empty()) return;
    frameStartTime_ = time_;
    if (time_ < ClickAnimation_Base::kShowSeconds)
        time_ += world().time.deltaTime;
    else
        ReleaseAll();
}

}  // namespace tk
