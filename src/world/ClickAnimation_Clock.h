#pragma once

#include <vector>

#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

class ClickAnimation_Base;

// Counts the shown time once for every click animation that heard the same tap, instead of once
// for each of them: all of them started it at the same moment and add the same frame times, so
// one sum is exactly each one's own. Members sleep out of the frame's updates; a member that is
// switched off leaves with its own time as it would have counted it, and when the shared time
// is over every member wakes, one frame ahead, to switch its effect off in its own Update.
class ClickAnimation_Clock : public Component {
  public:
    void Awake() override;

    // A member restarting its shown time; false when it must count on its own (inside the
    // frame's updates, or beside members that did not just restart).
    bool Join(ClickAnimation_Base& member);
    // The member's own time, counted as it would have counted it.
    float TimeOf(const ClickAnimation_Base& member) const;
    void Leave(ClickAnimation_Base& member);

    std::size_t MemberCount() const { return members_.size(); }

  private:
    void OnTap();
    void OnUpdatePhaseStart();
    void ReleaseAll();

    std::vector<ClickAnimation_Base*> members_;
    float time_ = 0.0f;
    float frameStartTime_ = 0.0f;  // before this frame's step
    Subscription tapSub_;
};

}  // namespace tk
