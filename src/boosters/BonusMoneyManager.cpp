/*
 * Works out a bonus from the current upgrade values and, when a bonus button is clicked, sends the
 * amount to the pop-up over the event bus. The amount is computed afresh on each request, so it
 * follows upgrades bought in between.
 */
#include "boosters/BonusMoneyManager.h"

#include "core/EventManager.h"
#include "economy/UpgradeManager.h"

namespace tk {

void BonusMoneyManager::OnEnable() {
    clickBonusMoneySub_ = EventManager::clickBonusMoney.Connect<&BonusMoneyManager::OnClick>(this);
}

void BonusMoneyManager::OnDisable() {
    clickBonusMoneySub_.Reset();
}

void BonusMoneyManager::CalculateAmount(BonusMoneyType type) {
    if (!sceneData) {
        amountEarned = 0;
        return;
    }
    const double money = UpgradeManager::GetMoneyValue(*sceneData);
    const double lanes = static_cast<double>(sceneData->unlockedLaneCount);
    const double interval = static_cast<double>(UpgradeManager::GetCarSpawnValue(*sceneData));
    // With money 50, 4 lanes and a spawn value of 2, Ship gives 30 * 200 / 2 = 3000 and another
    // type 1000.
    const double factor = type == BonusMoneyType::Ship ? 30.0 : 10.0;
    // A spawn value of zero would come from a broken record; no bonus beats an infinite one.
    amountEarned = interval > 0 ? factor * (money * lanes) / interval : 0.0;
}

double BonusMoneyManager::GetRewardAmount(BonusMoneyType type) {
    CalculateAmount(type);
    return amountEarned;
}

void BonusMoneyManager::OnClick(BonusMoneyType type) {
    CalculateAmount(type);
    EventManager::ShowBonusMoneyPopUp(amountEarned, type);
}

}  // namespace tk
