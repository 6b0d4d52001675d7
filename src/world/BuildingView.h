#pragma once

#include <vector>

#include "core/SceneData.h"
#include "core/Subscription.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"

namespace tk {

class GameObject;

// One group of the city's buildings: shown from a city growth level on and, when staged, showing
// the stage of the current city buildings level.
class BuildingView : public Component {
  public:
    // Set by the scene.
    int unlockGrowthLevel = 0;
    std::vector<GameObject*> buildings;  // staged: entry i is the stage for buildings level i
    bool doNotUpgradeOnGrowth = false;
    bool doNotUpgradeOnBuilding = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnSceneChanged(SceneData& sceneData);
    void OnUpgradeBought(UpgradeType upgradeType);
    void ShouldEnableBuilding(bool fromUpgrade);
    void SetBuilding(bool fromUpgrade);

    bool IsBuildingUnlocked() const { return isBuildingUnlocked; }

  private:
    void HideAll();

    SceneData defaultRecord_;
    SceneData* sceneData = &defaultRecord_;
    bool isBuildingUnlocked = false;
    Subscription sceneChangedSub_;
    Subscription upgradeBoughtSub_;
};

}  // namespace tk
