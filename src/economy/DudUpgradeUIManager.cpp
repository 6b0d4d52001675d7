/*
 * Asks the shop about three city upgrades separately and switches a mark for each.
 */
#include "economy/DudUpgradeUIManager.h"

#include "economy/UpgradeShop.h"
#include "engine/GameObject.h"

namespace tk {

namespace {

void Show(GameObject* mark, bool shown) {
    // A mark left unset is skipped, and the others still update.
    if (mark) mark->SetActive(shown);
}

}  // namespace

void DudUpgradeUIManager::ShowMarks(const UpgradeShop& shop, const SceneData& s) {
    Show(NotificationIndicatorForCityGrowth, shop.IsMoneyEnoughForCityGrowthUpgrade(s));
    Show(NotificationIndicatorForCityBuildings, shop.IsMoneyEnoughForCityBuildingsUpgrade(s));
    Show(NotificationIndicatorForShip, shop.IsMoneyEnoughForShipUpgrade(s));
}

}  // namespace tk
