#pragma once

#include "core/SceneData.h"
#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

class GameObject;
class UpgradeShop;

// One mark per city upgrade inside the side panel, each shown while that upgrade is affordable.
// The marks ignore the panel's maximum levels: the next-level price alone decides.
class DudUpgradeUIManager : public Component {
  public:
    // Set by the scene.
    GameObject* NotificationIndicatorForCityGrowth = nullptr;
    GameObject* NotificationIndicatorForCityBuildings = nullptr;
    GameObject* NotificationIndicatorForShip = nullptr;
    void Awake() override;
    void OnEnable() override;

    void Init(UpgradeShop* upgradeShop, SceneData& sceneData);
    void OnSceneChanged(SceneData& sceneData);

    SceneData* ActiveSceneData() const { return activeSceneData; }

  private:
    void SubscribeOnce();
    void StartCheck();
    Routine CheckUpgradeCanBeBought();

    UpgradeShop* _upgradeShop = nullptr;
    SceneData* activeSceneData = nullptr;  // not owned; null until Init
    RoutineHandle checkRoutine_;
    Subscription sceneChangedSub_;  // for the whole run, from the first Init
};

}  // namespace tk
