/*
 * Connects the parts of one lane: its stream of cars, its gate, the earnings label and the gate's
 * slider. Init stores the shared scene data, pushes the current speeds and spawn rate into the
 * parts, then starts the gate and the traffic. From there control goes round in a loop: the car
 * stream reports an arrival, the gate is told, and once the gate reports that it has risen the car
 * is released and the money is added. Purchase events reach the lane only between OnEnable and
 * OnDisable, and refresh single values or the lane's place.
 */
#include "traffic/LaneManager.h"

#include <string>

#include "core/EventManager.h"
#include "core/Scene_Manager.h"
#include "economy/ProfitUI.h"
#include "economy/UpgradeManager.h"
#include "engine/GameObject.h"
#include "platform/Log.h"
#include "traffic/LaneCarManager.h"
#include "traffic/Toll.h"
#include "traffic/TollSliderLaneUI.h"
#include "world/UpgradeAnimation_Base.h"

namespace tk {

namespace {
constexpr float kLaneSpacing = -6.4f;  // along world z, lane 0 at the anchor
constexpr float kLabelSpeedPerLevel = 0.01f;
// The label's speed grows linearly with the toll speed level: level 5 gives 5 * 0.01 + 0.5 = 0.55.
constexpr float kLabelBaseSpeed = 0.5f;
}  // namespace

void LaneManager::Awake() {
    gameObject().GetComponentsInChildren(_animations);
    // The animations stay off until Init opens the lane and switches this same list on.
    for (UpgradeAnimation_Base* animation : _animations) animation->SetEnabled(false);
    laneCarManager = gameObject().GetComponent<LaneCarManager>();
    GameObject* tollObject = gameObject().FindChild("Toll");
    toll = tollObject ? tollObject->GetComponent<Toll>() : nullptr;
}

void LaneManager::OnEnable() {
    upgradeBoughtSub_ = EventManager::upgradeBought.Connect<&LaneManager::OnUpgradeBought>(this);
    laneBoughtSub_ = EventManager::laneBought.Connect<&LaneManager::SetLanePosition>(this);
}

// The lane goes with its map: the amount it last showed is no news on the map shown next.
void LaneManager::OnDisable() {
    upgradeBoughtSub_.Reset();
    laneBoughtSub_.Reset();
    if (profitUI) profitUI->Clear();
}

void LaneManager::Init(CurrencyManager* currencyManagerIn, SceneData& sceneDataIn,
                       Scene_Manager* sceneManagerIn) {
    isActive = true;
    laneCarManager = gameObject().GetComponent<LaneCarManager>();
    GameObject* tollObject = gameObject().FindChild("Toll");
    toll = tollObject ? tollObject->GetComponent<Toll>() : nullptr;
    if (!laneCarManager || !toll)
        Log::Write("LaneManager " + std::to_string(laneNo) + ": missing " +
                   (laneCarManager ? "Toll" : "LaneCarManager"));
    if (toll) toll->SetIsGateActive(true);
    for (UpgradeAnimation_Base* animation : _animations) animation->SetEnabled(true);

    currencyManager = currencyManagerIn;
    sceneData = &sceneDataIn;
    sceneManager = sceneManagerIn;

    // These three read sceneData, so they come after it is stored, and before the traffic starts,
    // so that a spawn run started by LaneCarManager::Init draws its wait from the current rate.
    SetCarSpeed();
    SetTollSpeed();
    SetCarSpawnRate();
    if (toll) toll->Init(this);
    if (laneCarManager) laneCarManager->Init(*sceneData);
    SetLanePosition();
    if (_tollSlider) _tollSlider->Init(TollObject());
}

// Comes once for each stop: the car's phase is already AtToll by then, and the car stream's check
// skips a car in that phase.
void LaneManager::CarArrivedToToll() {
    if (toll) toll->CarEnteredToll();
}

void LaneManager::TollRaiseCompleted() {
    // Marks the waiting car as passed and makes the car behind it, if any, the next toll car.
    if (laneCarManager) laneCarManager->ExitToll();
    if (sceneManager) sceneManager->AddCurrency();
    if (profitUI)
        profitUI->Init(TollObject(), UpgradeManager::GetMoneyValue(*sceneData),
                       static_cast<float>(sceneData->tollSpeedLevel) * kLabelSpeedPerLevel + kLabelBaseSpeed);
}

void LaneManager::SetSliderPosition() {
    if (_tollSlider) _tollSlider->OnActivation();
}

void LaneManager::StartCarSlider(float sliderValue) {
    if (_tollSlider) _tollSlider->UpdateUI(sliderValue);
}

// The shop announces a purchase before raising the level, so each refresh reads the level the
// lane already runs on; the lane catches up at the next matching purchase or the next Init.
void LaneManager::OnUpgradeBought(UpgradeType upgradeType) {
    switch (upgradeType) {
        case UpgradeType::CarSpeed:
            SetCarSpeed();
            break;
        case UpgradeType::CarSpawn:
            SetCarSpawnRate();
            break;
        case UpgradeType::TollSpeed:
            SetTollSpeed();
            break;
        default:
            break;
    }
}

void LaneManager::SetLanePosition() {
    if (!isActive || !sceneManager) return;
    const auto& anchors = sceneManager->LanePosition();
    // The anchor is chosen by how many lanes are open: 3 open lanes use entry 2. Widening to a
    // signed type before subtracting turns a count of 0 into -1, which the range check catches;
    // the lane then stays where it was.
    const long long entry = static_cast<long long>(sceneData->unlockedLaneCount) - 1;
    if (entry < 0 || entry >= static_cast<long long>(anchors.size())) {
        Log::Write("LaneManager " + std::to_string(laneNo) + ": no lane anchor for " +
                   std::to_string(sceneData->unlockedLaneCount) + " open lanes");
        return;
    }
    const glm::vec3 anchor = anchors[static_cast<std::size_t>(entry)];
    // Lane 2 stands at the anchor's z - 12.8.
    transform().SetPosition(anchor + glm::vec3(0.0f, 0.0f, static_cast<float>(laneNo) * kLaneSpacing));
}

void LaneManager::SetCarSpeed() {
    if (laneCarManager) laneCarManager->SetCarSpeed(UpgradeManager::GetCarSpeedValue(*sceneData));
}

void LaneManager::SetCarSpawnRate() {
    if (laneCarManager) laneCarManager->SetCarSpawnRate(UpgradeManager::GetCarSpawnValue(*sceneData));
}

void LaneManager::SetTollSpeed() {
    if (toll) toll->SetTollSpeed(UpgradeManager::GetTollSpeedValue(*sceneData));
}

// Without a Toll component the child object itself is still looked up by name; the result is null
// if there is no such child.
GameObject* LaneManager::TollObject() const {
    if (toll) return &toll->gameObject();
    return gameObject().FindChild("Toll");
}

}  // namespace tk
