/*
 * Deactivates its object once the city growth level reaches the threshold, tested on scene changes
 * and growth purchases.
 */
#include "world/SandPile.h"

#include "core/EventManager.h"
#include "engine/GameObject.h"

namespace tk {

void SandPile::OnEnable() {
    upgradeSub_ = EventManager::upgradeBought.Connect<&SandPile::OnUpgrade>(this);
    sceneChangedSub_ = EventManager::sceneChanged.Connect<&SandPile::OnSceneChanged>(this);
}

void SandPile::OnDisable() {
    upgradeSub_.Reset();
    sceneChangedSub_.Reset();
}

void SandPile::OnSceneChanged(SceneData& record) {
    sceneData = &record;
    DisableThis(false);
}

void SandPile::OnUpgrade(UpgradeType type) {
    if (type == UpgradeType::Growth) DisableThis(true);
}

void SandPile::DisableThis(bool) {
    // Before the first scene change this reads the component's own default record, so the pointer
    // is never null here.
    if (sceneData->cityGrowthLevel >= levelToGetDestroyed) gameObject().SetActive(false);
}

}  // namespace tk
