#pragma once

#include "core/SceneData.h"
#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

class UpgradeShop;

// Marks that say a city upgrade is affordable on the shown map, checked twice a second. The kinds
// differ only in which marks they show; following the shown map and the check are shared.
class DudUpgradeMarks : public Component {
  public:
    void Awake() override;
    void OnEnable() override;

    void Init(UpgradeShop* upgradeShop, SceneData& sceneData);
    void OnSceneChanged(SceneData& sceneData);

    SceneData* ActiveSceneData() const { return activeSceneData; }

  protected:
    // Shows or hides the marks for the map `sceneData`.
    virtual void ShowMarks(const UpgradeShop& upgradeShop, const SceneData& sceneData) = 0;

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
