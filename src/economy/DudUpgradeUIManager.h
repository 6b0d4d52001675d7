#pragma once

#include "economy/DudUpgradeMarks.h"

namespace tk {

class GameObject;

// One mark per city upgrade inside the side panel, each shown while that upgrade is affordable.
// The marks ignore the panel's maximum levels: the next-level price alone decides.
class DudUpgradeUIManager : public DudUpgradeMarks {
  public:
    // Set by the scene.
    GameObject* NotificationIndicatorForCityGrowth = nullptr;
    GameObject* NotificationIndicatorForCityBuildings = nullptr;
    GameObject* NotificationIndicatorForShip = nullptr;

  protected:
    void ShowMarks(const UpgradeShop& upgradeShop, const SceneData& sceneData) override;
};

}  // namespace tk
