/*
 * Folds the shop's three affordability tests into one mark, switched on when at least one passes
 * and off when none does.
 */
#include "economy/DudUpgradeButtonManager.h"

#include "economy/UpgradeShop.h"
#include "engine/GameObject.h"

namespace tk {

void DudUpgradeButtonManager::ShowMarks(const UpgradeShop& shop, const SceneData& s) {
    if (!NotificationIndicator) return;
    const bool any = shop.IsMoneyEnoughForCityGrowthUpgrade(s) ||
                     shop.IsMoneyEnoughForCityBuildingsUpgrade(s) || shop.IsMoneyEnoughForShipUpgrade(s);
    NotificationIndicator->SetActive(any);
}

}  // namespace tk
