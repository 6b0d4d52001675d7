#pragma once

#include "core/SceneData.h"
#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

class GameObject;
class UpgradeShop;

// The mark on the side button of the city upgrades: shown while any of them is affordable.
class DudUpgradeButtonManager : public Component {
  public:
    GameObject* NotificationIndicator = nullptr;  // set by the scene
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
