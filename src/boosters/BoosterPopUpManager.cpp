/*
 * Opens a pop-up when an advert was watched through and shows the one group that matches its
 * purpose. OnRewardedWatchComplete stores the type, and OnContinue uses that stored type to hide
 * the same group again. Both go through GroupOf, so a purpose whose group is not set just opens
 * the plain pop-up.
 */
#include "boosters/BoosterPopUpManager.h"

#include "core/EventManager.h"
#include "engine/GameObject.h"

namespace tk {

void BoosterPopUpManager::OnEnable() {
    rewardedWatchCompleteSub_ =
        EventManager::rewardedWatchComplete.Connect<&BoosterPopUpManager::OnRewardedWatchComplete>(this);
}

void BoosterPopUpManager::OnDisable() {
    rewardedWatchCompleteSub_.Reset();
}

GameObject* BoosterPopUpManager::GroupOf(RewardedAdType type) const {
    switch (type) {
        case RewardedAdType::SpeedX2:
            return SpeedX2;
        case RewardedAdType::Cars:
            return Car;
        case RewardedAdType::MoneyX2:
            return GoldX2;
        case RewardedAdType::BonusMoneyX3:
            return MoneyBonusX3;
        case RewardedAdType::GateSpeed:
            return Toll;
        case RewardedAdType::UpgradeButton:
            return FreeUpgrade;
        case RewardedAdType::ExpX2:
            return ExpX2;
    }
    // Reached for a value outside the enum; the caller treats null as nothing to switch.
    return nullptr;
}

void BoosterPopUpManager::OnRewardedWatchComplete(RewardedAdType type) {
    // Set first, since ActivateRewardedImgAndText picks its group from this field.
    rewardedType = type;
    ActivateRewardedImgAndText(true);
    if (popUp) popUp->SetActive(true);
}

void BoosterPopUpManager::OnContinue() {
    ActivateRewardedImgAndText(false);
    if (popUp) popUp->SetActive(false);
}

void BoosterPopUpManager::ActivateRewardedImgAndText(bool activate) {
    if (GameObject* group = GroupOf(rewardedType)) group->SetActive(activate);
}

bool BoosterPopUpManager::IsOpen() const {
    return popUp && popUp->activeSelf();
}

}  // namespace tk
