#include "economy/DudUpgradeUIManager.h"

#include "core/EventManager.h"
#include "economy/UpgradeShop.h"
#include "engine/GameObject.h"

namespace tk {

namespace {

void Show(GameObject* mark, bool shown) {
    if (mark) mark->SetActive(shown);
}

}  // namespace

// Subscribed from creation on, also while the side panel is closed, so it opens on the right map.
void DudUpgradeUIManager::Awake() {
    SubscribeOnce();
}

// An object still hidden at Init has not woken yet; it must hear the map changes all the same.
void DudUpgradeUIManager::SubscribeOnce() {
    if (sceneChangedSub_.Connected()) return;
    sceneChangedSub_ = EventManager::sceneChanged.Connect<&DudUpgradeUIManager::OnSceneChanged>(this);
}

// Closing the side panel ends the check routine; after Init it is picked up again when reopened.
void DudUpgradeUIManager::OnEnable() {
    if (_upgradeShop) StartCheck();
}

void DudUpgradeUIManager::Init(UpgradeShop* upgradeShop, SceneData& sceneData) {
    SubscribeOnce();
    _upgradeShop = upgradeShop;
    activeSceneData = &sceneData;
    StartCheck();
}

void DudUpgradeUIManager::OnSceneChanged(SceneData& sceneData) {
    activeSceneData = &sceneData;
}

void DudUpgradeUIManager::StartCheck() {
    StopCoroutine(checkRoutine_);
    checkRoutine_ = StartCoroutine(CheckUpgradeCanBeBought());
}

Routine DudUpgradeUIManager::CheckUpgradeCanBeBought() {
    for (;;) {
        if (activeSceneData && _upgradeShop) {
            const SceneData& s = *activeSceneData;
            Show(NotificationIndicatorForCityGrowth, _upgradeShop->IsMoneyEnoughForCityGrowthUpgrade(s));
            Show(NotificationIndicatorForCityBuildings,
                 _upgradeShop->IsMoneyEnoughForCityBuildingsUpgrade(s));
            Show(NotificationIndicatorForShip, _upgradeShop->IsMoneyEnoughForShipUpgrade(s));
        }
        co_await WaitForSeconds{0.5f};
    }
}

}  // namespace tk
