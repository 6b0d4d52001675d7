#pragma once

#include <vector>

#include "core/SceneData.h"
#include "core/Subscription.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"

namespace tk {

class CurrencyManager;
class LaneCarManager;
class ProfitUI;
class Scene_Manager;
class Toll;
class TollSliderLaneUI;
class UpgradeAnimation_Base;

// The controller of one lane: wires the car flow to the gate, feeds both the values of the map's
// upgrades, places the lane by the number of open lanes and bills each car the gate lets through.
class LaneManager : public Component {
  public:
    // Set by the scene.
    int laneNo = 0;
    ProfitUI* profitUI = nullptr;
    TollSliderLaneUI* _tollSlider = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Init(CurrencyManager* currencyManager, SceneData& sceneData, Scene_Manager* sceneManager);
    void CarArrivedToToll();
    void TollRaiseCompleted();
    void SetSliderPosition();
    void StartCarSlider(float sliderValue);

    void OnUpgradeBought(UpgradeType upgradeType);
    void SetLanePosition();

    SceneData& GetSceneData() const { return *sceneData; }
    bool IsActive() const { return isActive; }
    LaneCarManager* GetLaneCarManager() const { return laneCarManager; }
    Toll* GetToll() const { return toll; }

  private:
    void SetCarSpeed();
    void SetCarSpawnRate();
    void SetTollSpeed();
    GameObject* TollObject() const;

    std::vector<UpgradeAnimation_Base*> _animations;  // under the lane; woken with it
    LaneCarManager* laneCarManager = nullptr;
    Toll* toll = nullptr;
    CurrencyManager* currencyManager = nullptr;
    SceneData defaultRecord_;  // what an uninitialised lane reads
    SceneData* sceneData = &defaultRecord_;
    Scene_Manager* sceneManager = nullptr;
    bool isActive = false;
    Subscription upgradeBoughtSub_;
    Subscription laneBoughtSub_;
};

}  // namespace tk
