#pragma once

#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

class GameObject;

// Teaches the tap button: after ten seconds without a tap the hint comes up; the tenth tap of a
// run puts it away for good ("TutorialFinished" in the store).
class TutorialManager : public Component {
  public:
    static constexpr int _TOTAL_TAP_NEEDED = 10;
    static constexpr float kIdleSeconds = 10.0f;
    static constexpr const char* kFinishedKey = "TutorialFinished";

    // Set by the scene: the hint animation.
    GameObject* _container = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void OnClick();

    bool IsAnimPlaying() const { return _isAnimPlaying; }
    int TotalTaps() const { return _totalTaps; }
    float TotalInactiveTime() const { return _totalInactiveTime; }
    bool IsFinished() const;

  private:
    Routine WaitForIdle();
    void ShowHint();
    void HideHint();

    float _totalInactiveTime = 0.0f;
    bool _isAnimPlaying = false;
    int _totalTaps = 0;
    RoutineHandle waiting_;
    Subscription clickSub_;
};

}  // namespace tk
