#pragma once

#include "core/SceneData.h"
#include "core/Subscription.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"

namespace tk {

// A construction sand pile of the city, cleared once city growth reaches its threshold.
class SandPile : public Component {
  public:
    // Set by the scene.
    int levelToGetDestroyed = 1;

    void OnEnable() override;
    void OnDisable() override;

    void OnSceneChanged(SceneData& sceneData);
    void OnUpgrade(UpgradeType type);
    // The test reads the level before a purchase is written, so a pile goes one purchase late.
    void DisableThis(bool isUpgrade);

  private:
    SceneData defaultRecord_;
    SceneData* sceneData = &defaultRecord_;
    Subscription upgradeSub_;
    Subscription sceneChangedSub_;
};

}  // namespace tk
