#pragma once

#include <array>
#include <string>

#include "boosters/RewardedAdType.h"
#include "core/Subscription.h"
#include "economy/MoneySource.h"
#include "engine/Component.h"

namespace tk {

class GameObject;
class Image;
class Text;
class UpgradeUI;

// The pop-up that tells what a fully watched rewarded advert gave, one group per purpose. The
// bonus money group says how much was paid, the free upgrade group which upgrade it raised.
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
    Text* moneyBonusText = nullptr;    // in MoneyBonusX3
    Text* freeUpgradeText = nullptr;   // in FreeUpgrade
    Image* freeUpgradeIcon = nullptr;  // in FreeUpgrade
    UpgradeUI* upgradeUI = nullptr;
    // The five main upgrades' names and icons, by UpgradeType (CarSpeed to Lane).
    std::array<std::string, 5> upgradeNames;
    std::array<std::string, 5> upgradeIcons;

    void OnEnable() override;
    void OnDisable() override;

    void OnRewardedWatchComplete(RewardedAdType type);
    void OnContinue();
    void ActivateRewardedImgAndText(bool activate);

    RewardedAdType RewardedType() const { return rewardedType; }
    bool IsOpen() const;

  private:
    GameObject* GroupOf(RewardedAdType type) const;
    void OnBonusMoney(double amount, bool addExp, MoneySource source);
    void SayBonusMoney();
    void SayFreeUpgrade();

    RewardedAdType rewardedType = RewardedAdType::SpeedX2;
    // The last bonus paid for an advert: its reward runs just before the advert is announced.
    bool bonusHeard_ = false;
    double bonusAmount_ = 0;
    Subscription rewardedWatchCompleteSub_;
    Subscription addBonusMoneySub_;
};

}  // namespace tk
