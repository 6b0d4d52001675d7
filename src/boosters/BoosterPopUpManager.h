#pragma once

#include "boosters/RewardedAdType.h"
#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

class GameObject;

// The pop-up that tells what a fully watched rewarded advert gave, one group per purpose.
class BoosterPopUpManager : public Component {
  public:
    // Set by the scene.
    GameObject* popUp = nullptr;
    GameObject* SpeedX2 = nullptr;
    GameObject* GoldX2 = nullptr;
    GameObject* Car = nullptr;
    GameObject* MoneyBonusX3 = nullptr;
    GameObject* Toll = nullptr;
    GameObject* FreeUpgrade = nullptr;
    GameObject* ExpX2 = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void OnRewardedWatchComplete(RewardedAdType type);
    void OnContinue();
    void ActivateRewardedImgAndText(bool activate);

    RewardedAdType RewardedType() const { return rewardedType; }
    bool IsOpen() const;

  private:
    GameObject* GroupOf(RewardedAdType type) const;

    RewardedAdType rewardedType = RewardedAdType::SpeedX2;
    Subscription rewardedWatchCompleteSub_;
};

}  // namespace tk
