#pragma once

#include <glm/glm.hpp>

#include "core/Subscription.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"

namespace tk {

class Camera;
class GameObject;
class RectTransform;
class Slider;

// The progress bar over a lane's gate while its arm rises. Every update of the raise keeps it up
// for another 0.2 s, so it disappears on its own shortly after the arm stops. An update also
// cancels a placement still waiting to happen.
class TollSliderLaneUI : public Component {
  public:
    static constexpr float kHideDelay = 0.2f;
    static constexpr float kPlaceDelay = 0.1f;

    // Set by the scene; replaced by the slider on this very object when it first becomes active.
    Slider* _slider = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // caller: the lane's gate object (its child named "Toll").
    void Init(GameObject* caller);
    void OnActivation();
    void UpdateUI(float value);
    void OnUpgradeBought(UpgradeType upgradeType);

    float SliderValue() const { return _sliderValue; }
    glm::vec3 ScreenPoint() const { return v3; }
    GameObject* Caller() const { return caller; }

  private:
    struct CameraPose {
        glm::vec3 at{0.0f};
        float size = 0.0f;
        glm::vec2 screen{0.0f};
        bool operator==(const CameraPose&) const = default;
    };

    void SetPosition();
    static CameraPose PoseOf(const Camera& camera);
    void Deactivate();
    void SchedulePlacement();
    void HideIfDue();

    // The hide is a deadline that each update moves on; one scheduled check follows it, instead
    // of a call cancelled and scheduled again every frame.
    double hideAt_ = 0.0;
    bool hideCheckPending_ = false;
    int placementsPending_ = 0;

    // How the camera stood at the last placing: a bar shown while the camera moves (a framing
    // changed, a screen turned) follows its gate at once instead of staying where it was.
    CameraPose placedFor_;
    glm::vec3 v3{0.0f};
    glm::vec3 offset{0.0f};
    float _sliderValue = 0.0f;
    GameObject* caller = nullptr;
    // Its own, found at the first placing: every raise of the arm places the bar.
    RectTransform* rect_ = nullptr;
    Subscription upgradeBoughtSub_;
};

}  // namespace tk
