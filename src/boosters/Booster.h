#pragma once

#include <glm/glm.hpp>

#include "boosters/BoosterData.h"
#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

class BonusMultipliers;
class GameObject;

// The permanent double-money button: pulses while a rewarded advert is ready; a watched advert
// doubles the money per car for 500 s, during which the button is hidden.
class Booster : public Component {
  public:
    static constexpr int kBoostSeconds = 500;

    // Set by the scene.
    GameObject* particle = nullptr;
    BonusMultipliers* bonusMultiplier = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnRewardedLoaded();
    void OnReduceMotionChanged(bool reduce);
    void SetInteractability();
    void OnClick2X();
    void ActivateBoost();
    void BoostStarted(BoosterData& data);
    void BoostEnd(BoosterType boosterType);

    bool IsRewardedLoaded() const { return isRewardedLoaded; }
    bool IsBoostActive() const { return isBoostActive; }
    const BoosterData* RunningBooster() const { return boosterData; }

  private:
    void PopOnAnimation();
    void PopOffAnimation();
    void ShowLook(bool shown);
    void SetTappable(bool tappable);

    BoosterData* boosterData = nullptr;
    bool isRewardedLoaded = false;
    bool isBoostActive = false;
    glm::vec3 defaultScaleCache{1.0f};
    Subscription boostStartedSub_;
    Subscription boostEndSub_;
    Subscription rewardedLoadedSub_;
    Subscription motionSub_;
};

}  // namespace tk
