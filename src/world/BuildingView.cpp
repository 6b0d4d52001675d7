/*
 * Switches a list of building objects on and off from the city's growth and buildings levels. A
 * scene change stores the new record and evaluates both levels as written; a purchase counts the
 * bought one a step higher. The growth check runs before the stage choice because it sets the
 * unlock flag that the choice tests.
 */
#include "world/BuildingView.h"

#include <algorithm>

#include "core/EventManager.h"
#include "engine/GameObject.h"

namespace tk {

void BuildingView::Awake() {
    HideAll();
}

void BuildingView::OnEnable() {
    sceneChangedSub_ = EventManager::sceneChanged.Connect<&BuildingView::OnSceneChanged>(this);
    upgradeBoughtSub_ = EventManager::upgradeBought.Connect<&BuildingView::OnUpgradeBought>(this);
}

void BuildingView::OnDisable() {
    sceneChangedSub_.Reset();
    upgradeBoughtSub_.Reset();
}

void BuildingView::HideAll() {
    for (GameObject* o : buildings)
        if (o) o->SetActive(false);
}

void BuildingView::OnSceneChanged(SceneData& record) {
    if (doNotUpgradeOnGrowth) isBuildingUnlocked = true;
    sceneData = &record;
    ShouldEnableBuilding(false);
    SetBuilding(false);
}

void BuildingView::OnUpgradeBought(UpgradeType upgradeType) {
    // The purchase is announced before its level is written: the new level is one more.
    if (upgradeType == UpgradeType::Growth) {
        ShouldEnableBuilding(true);
        // Needed after the growth check, which hides the list: this puts the current stage back.
        // The buildings level was not bought, so it is taken as stored.
        SetBuilding(false);
    } else if (upgradeType == UpgradeType::Buildings) {
        SetBuilding(true);
    }
}

void BuildingView::ShouldEnableBuilding(bool fromUpgrade) {
    if (doNotUpgradeOnGrowth) return;
    HideAll();
    const long long growth = static_cast<long long>(sceneData->cityGrowthLevel) + (fromUpgrade ? 1 : 0);
    // With a threshold of 3 and a stored level of 2, a growth purchase counts as 3 and passes,
    // while a scene change counts 2 and stops here.
    if (growth < unlockGrowthLevel) return;
    if (doNotUpgradeOnBuilding)
        for (GameObject* o : buildings)
            if (o) o->SetActive(true);
    isBuildingUnlocked = true;
}

void BuildingView::SetBuilding(bool fromUpgrade) {
    // The empty test also keeps the last index below from becoming -1, which would give the clamp
    // an upper bound under its lower one.
    if (doNotUpgradeOnBuilding || !isBuildingUnlocked || buildings.empty()) return;
    HideAll();
    // A buildings level beyond the stages (an edited save) shows the last stage, below 0 the first.
    const long long level = static_cast<long long>(sceneData->cityBuildingsLevel) + (fromUpgrade ? 1 : 0);
    const long long last = static_cast<long long>(buildings.size()) - 1;
    if (GameObject* stage = buildings[static_cast<std::size_t>(std::clamp(level, 0LL, last))])
        stage->SetActive(true);
}

}  // namespace tk
