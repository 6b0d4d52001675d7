#pragma once

#include <glm/glm.hpp>

#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

class ClickAnimation_Clock;
class Transform;

// Shows in the world that the player keeps tapping: a subclass switches its effect on at every
// tap and off about one second after the last one.
class ClickAnimation_Base : public Component {
  public:
    static constexpr float kShowSeconds = 1.0f;

    // Set by the scene.
    Transform* targetObject = nullptr;
    float animTimeInSeconds = 0.1f;

    void OnEnable() override;
    void OnDisable() override;
    // The timer: counted in frame time while below a second; from then on the switch-off step
    // runs on every frame, not once. Once it has run, a further run could change nothing until
    // the next tap, so the timer sleeps (out of the frame's updates) until a tap restarts it.
    void Update() override;

    virtual void OnClick();
    // Must leave things as they are when run again without a tap in between: the timer relies
    // on that to sleep after the first run.
    virtual void OnClickTimeFinished() {}
    // A scale pulse of the target (the game's own code never starts it).
    virtual void StartAnim();

    float Time() const;

  protected:
    ClickAnimation_Base() = default;

    // Every tap's start of the shown time, which also wakes the timer.
    void RestartShowTime();

    glm::vec3 initialScale{1.0f};
    float scale = 1.3f;
    Transform* target = nullptr;
    float time = 0.0f;

  private:
    friend class ClickAnimation_Clock;

    Subscription clickSub_;
    ClickAnimation_Clock* clock_ = nullptr;  // the world's, if it has one
    int clockIndex_ = -1;                    // its place among the clock's members; -1 counting on its own
};

}  // namespace tk
