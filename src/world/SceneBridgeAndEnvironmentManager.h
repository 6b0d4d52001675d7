#pragma once

#include <vector>

#include "core/SceneData.h"
#include "core/Subscription.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"

namespace tk {

class GameObject;

// One per map: shows the bridge that spans the open lanes.
class SceneBridgeAndEnvironmentManager : public Component {
  public:
    // Set by the scene: entry i is the bridge for i + 1 open lanes.
    std::vector<GameObject*> bridges;

    void OnEnable() override;
    void OnDisable() override;

    void Init(SceneData& sceneData);
    void SetBridge();
    void LaneBought() { SetBridge(); }
    void UpgradeBought(UpgradeType) {}

    // The bridge shown, or -1.
    int ShownBridge() const;

  private:
    SceneData defaultRecord_;
    SceneData* sceneData = &defaultRecord_;
    Subscription upgradeBoughtSub_;
    Subscription laneBoughtSub_;
};

}  // namespace tk
