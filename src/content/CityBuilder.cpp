/*
 * Lays out each map's city and its lane bridges from the CityLayout tables, then adds a "city"
 * dump section that counts what is showing. The map's root gets a City node, holding plots, sand
 * piles and quay trees, and a Bridges node. CityModels supplies the shapes, while the view, pile
 * and bridge components receive the lists and levels they work from. The maps and their lane lists
 * must be filled beforehand, since laneManagerList sets how many bridges are built.
 */
#include "content/CityBuilder.h"

#include <string>

#include "content/CityLayout.h"
#include "content/CityModels.h"
#include "content/GameScene.h"
#include "content/Shapes.h"
#include "core/GameManager.h"
#include "core/Scene_Manager.h"
#include "engine/GameObject.h"
#include "world/BuildingView.h"
#include "world/SandPile.h"
#include "world/SceneBridgeAndEnvironmentManager.h"

namespace tk {

namespace {

using namespace city;

void BuildPlot(World& world, GameObject* cityRoot, const CityLook& look, int row, int column) {
    const Plot& plot = look.plots[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    // Numbers the plots row by row from 0 to 20, so row 1, column 2 is variant 9 and stands at x
    // -36, z 46.
    const int variant = row * kColumns + column;
    const glm::vec3 at{kFirstX + static_cast<float>(column) * kColumnStep, 0,
                       kFirstZ + static_cast<float>(row) * kRowStep};
    GameObject* group =
        AddNode(world, cityRoot, "Plot " + std::to_string(row) + "-" + std::to_string(column), at);
    auto* view = group->AddComponent<BuildingView>();
    view->unlockGrowthLevel = plot.unlockGrowth;
    // A Staged plot leaves both flags false; Always sets the first and Plain the second.
    view->doNotUpgradeOnGrowth = plot.group == Group::Always;
    view->doNotUpgradeOnBuilding = plot.group == Group::Plain;
    if (plot.group == Group::Plain) {
        GameObject* objects = AddNode(world, group, "Park");
        BuildPlainGroup(world, objects, look, variant);
        view->buildings.push_back(objects);
    } else {
        for (int stage = 0; stage < 3; ++stage) {
            GameObject* objects = AddNode(world, group, "Stage " + std::to_string(stage));
            BuildStage(world, objects, look, stage, variant);
            // Pushed in stage order, so an index into buildings is the stage number.
            view->buildings.push_back(objects);
        }
    }
    if (plot.unlockGrowth > 0) {
        // The pile is a sibling of the plot's group at the same spot, not a child, so switching
        // the group off does not hide it.
        GameObject* pile = AddNode(world, cityRoot, "Sand Pile", at);
        BuildSandPile(world, pile, look);
        pile->AddComponent<SandPile>()->levelToGetDestroyed = plot.unlockGrowth;
    }
}

void BuildCityOf(World& world, Scene_Manager& map, const CityLook& look) {
    GameObject* root = &map.gameObject();
    GameObject* cityRoot = AddNode(world, root, "City");
    // Covers z 8 to 86, stopping short of the water at 88.
    AddShape(world, cityRoot, "City Paving", {0.0f, 0.04f, 47.0f}, {340.0f, 0.05f, 78.0f}, look.ground);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) BuildPlot(world, cityRoot, look, row, column);
    // Trees along the quay, clear of the water beyond it.
    for (int i = 0; i < 12; ++i) {
        GameObject* tree =
            AddNode(world, cityRoot, "Quay Tree", {-132.0f + static_cast<float>(i) * 24.0f, 0, 84.0f});
        BuildTree(world, tree, look);
    }

    auto* bridges = root->AddComponent<SceneBridgeAndEnvironmentManager>();
    GameObject* bridgeRoot = AddNode(world, root, "Bridges", {kBridgeX, 0, 0});
    const int lanes = static_cast<int>(map.laneManagerList.size());
    // One bridge for each possible number of open lanes, so bridges[count - 1] spans count lanes.
    // They all start hidden.
    for (int count = 1; count <= lanes; ++count) {
        GameObject* bridge = AddNode(world, bridgeRoot, "Bridge " + std::to_string(count));
        BuildBridge(world, bridge, look, count);
        bridge->SetActive(false);
        bridges->bridges.push_back(bridge);
    }
}

}  // namespace

void BuildCity(GameScene& scene) {
    const std::vector<Scene_Manager*>& maps = scene.gameManager->sceneList;
    std::vector<SceneBridgeAndEnvironmentManager*> bridgeManagers;
    std::vector<std::vector<BuildingView*>> views;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        // Maps past the third reuse the last look: index 3 is clamped to 2.
        BuildCityOf(scene.world, *maps[i], kCities[std::min(i, kCities.size() - 1)]);
        bridgeManagers.push_back(maps[i]->gameObject().GetComponent<SceneBridgeAndEnvironmentManager>());
    }
    // The vector is captured by copy because the local one is gone once this function returns.
    scene.AddDumpSection("city", [bridgeManagers] {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < bridgeManagers.size(); ++i) {
            GameObject& root = bridgeManagers[i]->gameObject();
            int groups = 0, stages = 0, piles = 0;
            for (BuildingView* view : root.GetComponentsInChildren<BuildingView>(true)) {
                // Reads each object's own switch, not whether its parents are active.
                for (GameObject* o : view->buildings) stages += o->activeSelf() ? 1 : 0;
                groups += view->IsBuildingUnlocked() ? 1 : 0;
            }
            for (SandPile* pile : root.GetComponentsInChildren<SandPile>(true))
                piles += pile->gameObject().activeSelf() ? 1 : 0;
            out.push_back({{"map", static_cast<int>(i)},
                           {"bridge", bridgeManagers[i]->ShownBridge() + 1},
                           {"groupsUnlocked", groups},
                           {"objectsShown", stages},
                           {"sandPiles", piles}});
        }
        return out;
    });
}

}  // namespace tk
