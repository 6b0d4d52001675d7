#pragma once

#include "economy/DudUpgradeMarks.h"

namespace tk {

class GameObject;

// The mark on the side button of the city upgrades: shown while any of them is affordable.
class DudUpgradeButtonManager : public DudUpgradeMarks {
  public:
    GameObject* NotificationIndicator = nullptr;  // set by the scene

  protected:
    void ShowMarks(const UpgradeShop& upgradeShop, const SceneData& sceneData) override;
};

}  // namespace tk
