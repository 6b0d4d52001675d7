#include "content/MapBuilder.h"

#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/Palette.h"
#include "content/Shapes.h"
#include "content/UiBuilder.h"
#include "core/GameManager.h"
#include "core/Scene_Manager.h"
#include "economy/ProfitUI.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Slider.h"
#include "traffic/BarrierReferenceHolder.h"
#include "traffic/LaneBarrierManager.h"
#include "traffic/LaneCarManager.h"
#include "traffic/LaneManager.h"
#include "traffic/Toll.h"
#include "traffic/TollSliderLaneUI.h"

namespace tk {

namespace {

constexpr float kIncomeLabelRaise = 100.0f;  // reference units above the point the label is placed at

using namespace layout;

struct GateLook {
    Color booth;
    Color roof;
    float boothHeight;
};

// Gate models by toll-speed level: from a wooden hut to a gilded booth.
constexpr std::array<GateLook, kGateModels> kGateLooks{{
    {Color::FromHex(0xB07D4F), Color::FromHex(0x7F5539), 2.6f},
    {Color::FromHex(0xF1F1F1), Color::FromHex(0xE63946), 2.9f},
    {Color::FromHex(0x8ECAE6), Color::FromHex(0x219EBC), 3.2f},
    {Color::FromHex(0xCED4DA), Color::FromHex(0x495057), 3.5f},
    {Color::FromHex(0xFFD166), Color::FromHex(0xF4A261), 3.8f},
}};

// One gate model: a booth at the lane's left edge and an arm that swings up about the travel axis.
TollModel BuildGateModel(World& world, GameObject* toll, int index) {
    const GateLook& look = kGateLooks[static_cast<std::size_t>(index)];
    GameObject* model =
        AddNode(world, toll, "Model " + std::to_string(index), {0, 0, kRoadWidth * 0.5f + 0.3f});
    // Local x across the lane (toward −z), local z along it: the arm's rotation about local z lifts it.
    model->transform.SetLocalEulerAngles({0, 90, 0});
    AddShape(world, model, "Island", {0, 0.15f, 0}, {1.6f, 0.3f, 7.0f}, palette::kConcrete);
    AddShape(world, model, "Booth", {-0.1f, 0.3f + look.boothHeight * 0.5f, -1.0f},
             {1.4f, look.boothHeight, 2.2f}, look.booth);
    AddShape(world, model, "Window", {0.72f, 0.3f + look.boothHeight * 0.65f, -1.0f}, {0.05f, 0.9f, 1.6f},
             palette::kGlass);
    AddShape(world, model, "Roof", {-0.1f, 0.45f + look.boothHeight, -1.0f}, {1.9f, 0.3f, 2.8f}, look.roof);
    AddShape(world, model, "Post", {0.4f, 0.9f, 1.6f}, {0.4f, 1.2f, 0.4f}, look.roof);
    GameObject* arm = AddNode(world, model, "Arm", {0.4f, 1.35f, 1.6f});
    const float length = kRoadWidth - 0.6f;
    for (int stripe = 0; stripe < 4; ++stripe) {
        const float segment = length / 4.0f;
        AddShape(world, arm, "Bar", {segment * (static_cast<float>(stripe) + 0.5f), 0, 0},
                 {segment, 0.25f, 0.25f}, stripe % 2 == 0 ? palette::kArmRed : palette::kArmWhite);
    }
    if (index > 0) model->SetActive(false);
    return TollModel{model, arm};
}

// A closed lane: a paler surface and a barricade across its entrance.
void BuildBarricade(World& world, GameObject* barricade) {
    AddShape(world, barricade, "Closed Road", {-20.0f, 0.105f, 0}, {150.0f, 0.02f, kRoadWidth - 0.6f},
             palette::kAsphaltLocked);
    for (int i = 0; i < 4; ++i) {
        const float z = (static_cast<float>(i) - 1.5f) * 1.45f;
        AddShape(world, barricade, "Board", {-16.0f, 1.1f, z}, {0.3f, 0.5f, 1.4f},
                 i % 2 == 0 ? palette::kStopRed : palette::kArmWhite);
    }
    AddShape(world, barricade, "Leg L", {-16.0f, 0.5f, -2.6f}, {0.3f, 1.0f, 0.3f}, palette::kConcrete);
    AddShape(world, barricade, "Leg R", {-16.0f, 0.5f, 2.6f}, {0.3f, 1.0f, 0.3f}, palette::kConcrete);
}

// The closure of the lane to the right of `lane`: a barricade across its entrance, a stop sign at
// its gate and a closed-road surface, plus a taper of cones along the boundary. The map shows the
// closure of the last open lane and of every locked lane, so every locked lane is closed off (the
// last lane's closure stands on the verge), and the cones only in front of the first locked lane.
GameObject* BuildBarrier(World& world, GameObject* lane, bool besideLastLane) {
    GameObject* root = AddNode(world, lane, "Barrier", {0, 0, -kLaneSpacing});
    auto* holder = root->AddComponent<BarrierReferenceHolder>();
    holder->barrier = AddNode(world, root, "Barricade");
    if (!besideLastLane) BuildBarricade(world, holder->barrier);
    holder->stopSign = AddNode(world, root, "Stop Sign", {-3.0f, 0, 0});
    AddShape(world, holder->stopSign, "Pole", {0, 1.4f, 0}, {0.2f, 2.8f, 0.2f}, palette::kConcrete);
    AddShape(world, holder->stopSign, "Plate", {0, 3.1f, 0}, {0.15f, 1.4f, 1.4f}, palette::kStopRed,
             MeshShape::Cylinder);
    holder->kukalar = AddNode(world, root, "Cones");
    for (int i = 0; i < 6; ++i) {
        // A taper that leads from the lane boundary into the closed lane.
        const float t = static_cast<float>(i) / 5.0f;
        AddShape(world, holder->kukalar, "Cone", {-60.0f + t * 40.0f, 0.5f, kLaneSpacing * 0.5f - t * 2.4f},
                 {0.8f, 1.0f, 0.8f}, palette::kCone, MeshShape::Wedge);
    }
    return root;
}

void BuildRoad(World& world, GameObject* lane) {
    const float length = kRoadEndX - kRoadStartX;
    const float centre = (kRoadEndX + kRoadStartX) * 0.5f;
    AddShape(world, lane, "Road", {centre, 0.05f, 0}, {length, 0.1f, kRoadWidth}, palette::kAsphalt);
    // Dashes on the right edge, solid through the plaza where lanes must be kept.
    const float edge = -kRoadWidth * 0.5f;
    for (float x = kRoadStartX + 4.0f; x < kRoadEndX; x += 12.0f) {
        if (x > -40.0f && x < 20.0f) continue;
        AddShape(world, lane, "Dash", {x, 0.11f, edge}, {5.0f, 0.02f, 0.3f}, palette::kMarking);
    }
    AddShape(world, lane, "Plaza Line", {-10.0f, 0.11f, edge}, {60.0f, 0.02f, 0.3f}, palette::kMarking);
    AddShape(world, lane, "Stop Line", {kStopX + 0.6f, 0.11f, 0}, {0.5f, 0.02f, kRoadWidth - 0.4f},
             palette::kMarkingYellow);
}

void BuildScenery(World& world, GameObject* mapRoot, const MapLayout& map) {
    const float lanesWidth = static_cast<float>(map.laneCount) * kLaneSpacing;
    GameObject* scenery = AddNode(world, mapRoot, "Scenery");
    AddShape(world, scenery, "Ground", {20.0f, -0.5f, -60.0f}, {520.0f, 1.0f, 420.0f}, map.grass);
    // The city on the left of the highway, the harbour beyond it.
    AddShape(world, scenery, "City Ground", {0.0f, 0.02f, 48.0f}, {340.0f, 0.05f, 80.0f}, map.cityGround);
    AddShape(world, scenery, "Water", {20.0f, -0.3f, 150.0f}, {520.0f, 0.6f, 124.0f}, palette::kWater);
    AddShape(world, scenery, "Quay", {0.0f, 0.2f, 89.0f}, {340.0f, 0.4f, 2.0f}, palette::kConcrete);
    AddShape(world, scenery, "Verge Left", {20.0f, 0.06f, kLaneSpacing * 0.5f + 1.5f}, {340.0f, 0.08f, 3.0f},
             palette::kConcrete);
    AddShape(world, scenery, "Verge Right", {20.0f, 0.06f, -lanesWidth + kLaneSpacing * 0.5f - 1.5f},
             {340.0f, 0.08f, 3.0f}, palette::kConcrete);
    // A canopy over the whole plaza.
    const float canopyCentre = -lanesWidth * 0.5f + kLaneSpacing * 0.5f;
    // Just beyond the gates, so that the booths stay in sight below it.
    const float canopyX = kGateX + 5.0f;
    AddShape(world, scenery, "Canopy", {canopyX, 8.2f, canopyCentre}, {3.0f, 0.6f, lanesWidth + 3.0f},
             Color::FromHex(0xF8F9FA));
    AddShape(world, scenery, "Canopy Trim", {canopyX, 7.7f, canopyCentre}, {3.2f, 0.4f, lanesWidth + 3.2f},
             map.roofAccent);
    AddShape(world, scenery, "Canopy Pillar L", {canopyX, 4.0f, kLaneSpacing * 0.5f + 1.2f},
             {0.8f, 8.0f, 0.8f}, palette::kConcrete);
    AddShape(world, scenery, "Canopy Pillar R", {canopyX, 4.0f, -lanesWidth + kLaneSpacing * 0.5f - 1.2f},
             {0.8f, 8.0f, 0.8f}, palette::kConcrete);
    // The city itself is built with its growth views (CityBuilder).
    // A few trees along the verges.
    for (int i = 0; i < 10; ++i) {
        const float x = -120.0f + static_cast<float>(i) * 30.0f;
        const float z = -lanesWidth + kLaneSpacing * 0.5f - 8.0f - static_cast<float>(i % 3) * 4.0f;
        AddShape(world, scenery, "Trunk", {x, 1.0f, z}, {0.6f, 2.0f, 0.6f}, Color::FromHex(0x8B5E34));
        AddShape(world, scenery, "Crown", {x, 3.2f, z}, {3.2f, 3.0f, 3.2f}, palette::kGrassDark,
                 MeshShape::Wedge);
    }
}

LaneManager* BuildLane(World& world, GameObject* mapRoot, int mapIndex, int laneNo, int laneCount,
                       GameObject* laneLabels, std::vector<GameObject*>& barriers) {
    const std::string label = "Map " + std::to_string(mapIndex) + " Lane " + std::to_string(laneNo + 1);
    GameObject* lane = AddNode(world, mapRoot, "Lane " + std::to_string(laneNo + 1),
                               {0, 0, static_cast<float>(laneNo) * -kLaneSpacing});
    BuildRoad(world, lane);
    auto* cars = lane->AddComponent<LaneCarManager>();
    cars->spawnPos = &AddNode(world, lane, "Spawn", {kSpawnX, 0, 0})->transform;
    cars->toll = &AddNode(world, lane, "Stop Point", {kStopX, 0, 0})->transform;
    cars->carDestroyer = &AddNode(world, lane, "Car Destroyer", {kExitX, 0, 0})->transform;

    GameObject* tollObject = AddNode(world, lane, "Toll", {kGateX, 0, 0});
    auto* toll = tollObject->AddComponent<Toll>();
    for (int i = 0; i < kGateModels; ++i) toll->tollModels.push_back(BuildGateModel(world, tollObject, i));
    toll->toll = &toll->tollModels[0].tollMovingPart->transform;
    barriers.push_back(BuildBarrier(world, lane, laneNo + 1 == laneCount));

    auto* manager = lane->AddComponent<LaneManager>();
    manager->laneNo = laneNo;

    UiBuilder ui(world);
    GameObject* income = ui.Node(laneLabels, label + " Income", {0, 0}, {0, 0}, {220, 60});
    // Raised above the toll bar that shows over the gate, so the amount floats up clear of it.
    Text* incomeText = ui.Label(income, "Label", {0.5f, 0.5f}, {0, kIncomeLabelRaise}, {220, 60}, "", 40,
                                palette::kGold, TextAlign::Center, true);
    auto* animator = incomeText->gameObject().AddComponent<Animator>();
    animator->clip = "rise";
    manager->profitUI = incomeText->gameObject().AddComponent<ProfitUI>();
    manager->profitUI->laneWidth = kLaneSpacing;
    manager->profitUI->row = laneNo % 2;
    manager->profitUI->rowStep = 44.0f;
    incomeText->gameObject().SetActive(false);  // shown only while an amount rises

    Slider* slider =
        ui.Bar(laneLabels, label + " Slider", {0, 0}, {0, 0}, {50, 14}, palette::kXpFill);  // one gate wide
    manager->_tollSlider = slider->gameObject().AddComponent<TollSliderLaneUI>();
    manager->_tollSlider->_slider = slider;
    slider->gameObject().SetActive(false);  // shown only while its gate's arm rises
    return manager;
}

}  // namespace

Scene_Manager* BuildMap(World& world, GameObject* parent, int mapIndex, const MapLayout& map,
                        GameObject* laneLabels) {
    GameObject* root = AddNode(world, parent, "Map " + std::to_string(mapIndex));
    BuildScenery(world, root, map);
    auto* barriers = root->AddComponent<LaneBarrierManager>();
    auto* scene = root->AddComponent<Scene_Manager>();
    for (int lane = 0; lane < map.laneCount; ++lane)
        scene->laneManagerList.push_back(
            BuildLane(world, root, mapIndex, lane, map.laneCount, laneLabels, barriers->barriers));
    // One anchor for every open-lane count: the group stays put and lanes open to its right,
    // so locked lanes, which are never moved, always line up with the open ones.
    scene->lanePosition.assign(static_cast<std::size_t>(map.laneCount), glm::vec3(0.0f));
    return scene;
}

void BuildMaps(GameScene& scene) {
    std::vector<Scene_Manager*>& maps = scene.gameManager->sceneList;
    for (std::size_t i = 0; i < kMaps.size(); ++i)
        maps.push_back(BuildMap(scene.world, scene.maps, static_cast<int>(i), kMaps[i], scene.laneLabels));
}

}  // namespace tk
