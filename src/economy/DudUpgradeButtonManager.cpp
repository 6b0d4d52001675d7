#include "economy/DudUpgradeButtonManager.h"

#include "core/EventManager.h"
#include "economy/UpgradeShop.h"
#include "engine/GameObject.h"

namespace tk {

// Subscribed from creation on, also while hidden, so the mark never works from a stale map once shown.
void DudUpgradeButtonManager::Awake() {
    SubscribeOnce();
}

// An object still hidden at Init has not woken yet; it must hear the map changes all the same.
void DudUpgradeButtonManager::SubscribeOnce() {
    if (sceneChangedSub_.Connected()) return;
    sceneChangedSub_ = EventManager::sceneChanged.Connect<&DudUpgradeButtonManager::OnSceneChanged>(this);
}

// Hiding ends the check routine; after Init it is picked up again when shown.
void DudUpgradeButtonManager::OnEnable() {
    if (_upgradeShop) StartCheck();
}

void DudUpgradeButtonManager::Init(UpgradeShop* upgradeShop, SceneData& sceneData) {
    SubscribeOnce();
    _upgradeShop = upgradeShop;
    activeSceneData = &sceneData;
    StartCheck();
}

void DudUpgradeButtonManager::OnSceneChanged(SceneData& sceneData) {
    activeSceneData = &sceneData;
}

void DudUpgradeButtonManager::StartCheck() {
    StopCoroutine(checkRoutine_);
    checkRoutine_ = StartCoroutine(CheckUpgradeCanBeBought());
}

Routine DudUpgradeButtonManager::CheckUpgradeCanBeBought() {
    for (;;) {
        if (activeSceneData && _upgradeShop && NotificationIndicator) {
            const SceneData& s = *activeSceneData;
            const bool any = _upgradeShop->IsMoneyEnoughForCityGrowthUpgrade(s) ||
                             _upgradeShop->IsMoneyEnoughForCityBuildingsUpgrade(s) ||
                             _upgradeShop->IsMoneyEnoughForShipUpgrade(s);
            NotificationIndicator->SetActive(any);
        }
        co_await WaitForSeconds{0.5f};
    }
}

}  // namespace tk
