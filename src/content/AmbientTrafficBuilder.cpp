/*
 * Dresses each map in the game manager's scene list with side roads that have a car spawner each,
 * with walkers, and with portals where the city's style is Future. The "Car" template is
 * registered before any spawner is built. Places, colours and speeds come from loop indices, not
 * from random draws, so the same tables give the same layout; the spawners are the ones given a
 * seed. The scene list must be filled beforehand, as maps added later get nothing.
 */
#include "content/AmbientTrafficBuilder.h"

#include <array>
#include <cmath>
#include <string>

#include "content/CityLayout.h"
#include "content/CityModels.h"
#include "content/GameScene.h"
#include "content/Palette.h"
#include "content/Shapes.h"
#include "core/GameManager.h"
#include "core/Scene_Manager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "traffic/CarSpawner.h"
#include "traffic/HumanMovement.h"
#include "traffic/PortalAnimations.h"

namespace tk {

namespace {

using namespace city;

constexpr std::array<Color, 4> kShirts{
    {Color::FromHex(0xE63946), Color::FromHex(0x3A86FF), Color::FromHex(0xFFB627), Color::FromHex(0x2A9D8F)}};

// A small car facing its own +z, without the markers of the lane cars: no lane drives it.
GameObject* BuildAmbientCar(World& world) {
    GameObject* root = world.CreateObject("Car");
    root->SetActive(false);
    AddShape(world, root, "Shell", {0, 1.1f, 0}, {2.6f, 1.3f, 5.4f}, Color::FromHex(0xF4F1DE));
    AddShape(world, root, "Cabin", {0, 2.1f, -0.3f}, {2.2f, 0.9f, 2.8f}, palette::kGlass);
    for (int side = -1; side <= 1; side += 2)
        for (int end = -1; end <= 1; end += 2)
            AddShape(world, root, "Wheel", {side * 1.25f, 0.5f, end * 1.7f}, {0.4f, 1.0f, 1.0f},
                     palette::kTyre, MeshShape::Cylinder);
    return root;
}

void BuildSideRoad(World& world, GameObject* ambient, const SideRoad& road, uint64_t seed) {
    const float length = std::abs(road.toZ - road.fromZ);
    AddShape(world, ambient, "Side Road", {road.x, 0.06f, (road.fromZ + road.toZ) * 0.5f},
             {7.0f, 0.1f, length}, palette::kAsphalt);
    // The spawner faces the way the road runs. A road from z 50 to -50 is 100 long, and its
    // spawner is turned by 180 degrees and moved to the other half. At 1.6 from the middle a car
    // reaches from 0.15 to 3.05, wheels included, within the half width of 3.5.
    GameObject* spawnerObject = AddNode(world, ambient, "Car Spawner", {road.x + 1.6f, 0, road.fromZ});
    if (road.toZ < road.fromZ) {
        spawnerObject->transform.SetLocalEulerAngles({0, 180, 0});
        spawnerObject->transform.SetLocalPosition({road.x - 1.6f, 0, road.fromZ});  // keep to the right
    }
    auto* spawner = spawnerObject->AddComponent<CarSpawner>();
    spawner->roadLength = length;
    spawner->seed = seed;
}

void BuildPortal(World& world, GameObject* ambient, const CityLook& look, int index) {
    // Index 0 stands at x -90, index 1 at 0 and index 2 at 90.
    GameObject* base =
        AddNode(world, ambient, "Portal Base", {-90.0f + static_cast<float>(index) * 90.0f, 0, 78.0f});
    AddShape(world, base, "Plinth", {0, 0.4f, 0}, {13, 0.8f, 13}, look.wallA, MeshShape::Cylinder);
    // Laid flat: its own z stands up, so its turn about z spins it over the plinth.
    GameObject* portal = AddNode(world, base, "Portal", {0, 3.0f, 0});
    portal->transform.SetLocalEulerAngles({-90, 0, 0});
    constexpr int kSegments = 12;
    // The pieces stand 30 degrees apart on a radius of 5.5, each turned by its own angle so that
    // its 2.9 side runs along the ring. The circumference of about 34.6 divided by 12 is 2.88, so
    // they just close it; another radius or count needs another length.
    for (int i = 0; i < kSegments; ++i) {
        const float angle = static_cast<float>(i) * 6.2831853f / kSegments;
        GameObject* segment =
            AddNode(world, portal, "Segment", {std::cos(angle) * 5.5f, std::sin(angle) * 5.5f, 0});
        segment->transform.SetLocalEulerAngles({0, 0, static_cast<float>(i) * 360.0f / kSegments});
        AddShape(world, segment, "Piece", {0, 0, 0}, {1.2f, 2.9f, 1.0f},
                 i % 3 == 0 ? look.roof : look.accent);
    }
    AddShape(world, portal, "Core", {0, 0, 0}, {8.0f, 8.0f, 0.3f}, look.roof.WithAlpha(0.55f),
             MeshShape::Cylinder);
    auto* animation = portal->AddComponent<PortalAnimations>();
    // Neighbours differ: index 0 gets 5 and direction 1, index 1 gets 6 and direction -1.
    animation->tourDuration = 5 + index;
    animation->direction = index % 2 == 0 ? 1 : -1;
}

void BuildAmbientOf(World& world, Scene_Manager& map, const CityLook& look, int mapIndex) {
    GameObject* ambient = AddNode(world, &map.gameObject(), "Ambient");
    // Map 0 has seeds from 1 and map 1 from 11, so seeds stay distinct between maps for up to ten
    // side roads a map.
    for (std::size_t r = 0; r < kSideRoads.size(); ++r)
        BuildSideRoad(world, ambient, kSideRoads[r],
                      static_cast<uint64_t>(mapIndex * 10 + static_cast<int>(r) + 1));
    // Walkers start halfway between two columns. When the kColumns - 1 gaps are filled, the next
    // walker begins again at the first gap, 22 further along z: 12, 34, 56. kColumns must be above
    // 1, or the remainder would divide by zero.
    for (int i = 0; i < kWalkers; ++i) {
        const float x = kFirstX + kColumnStep * (static_cast<float>(i % (kColumns - 1)) + 0.5f);
        GameObject* walker =
            AddNode(world, ambient, "Walker", {x, 0, 12.0f + static_cast<float>(i / (kColumns - 1)) * 22.0f});
        BuildWalker(world, walker, kShirts[static_cast<std::size_t>(i) % kShirts.size()]);
        auto* movement = walker->AddComponent<HumanMovement>();
        // Distances cycle through 40, 48 and 56 and speeds through 16, 18, 20 and 22, so a pairing
        // comes back only after 12 walkers.
        movement->moveDistance = 40.0f + static_cast<float>(i % 3) * 8.0f;
        movement->moveSpeed = 16.0f + static_cast<float>(i % 4) * 2.0f;
    }
    if (look.style == Style::Future)
        for (int i = 0; i < kPortals; ++i) BuildPortal(world, ambient, look, i);
}

}  // namespace

void RegisterAmbientCarTemplate(World& world) {
    world.RegisterTemplate("Car", &BuildAmbientCar);
}

void BuildAmbientTraffic(GameScene& scene) {
    RegisterAmbientCarTemplate(scene.world);
    const std::vector<Scene_Manager*>& maps = scene.gameManager->sceneList;
    std::vector<GameObject*> roots;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        // Maps beyond the last city look reuse that last look.
        BuildAmbientOf(scene.world, *maps[i], kCities[std::min(i, kCities.size() - 1)], static_cast<int>(i));
        roots.push_back(&maps[i]->gameObject());
    }
    // Holds its own copy of the root pointers and counts afresh under each root whenever the
    // section is produced.
    scene.AddDumpSection("ambientTraffic", [roots] {
        nlohmann::ordered_json maps = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < roots.size(); ++i) {
            int alive = 0, skipped = 0;
            const std::vector<CarSpawner*> spawners = roots[i]->GetComponentsInChildren<CarSpawner>(true);
            for (CarSpawner* spawner : spawners) {
                alive += spawner->AliveCount();
                skipped += spawner->SkippedCount();
            }
            maps.push_back({{"map", static_cast<int>(i)},
                            {"spawners", spawners.size()},
                            {"carsAlive", alive},
                            {"carsBound", static_cast<int>(spawners.size()) * CarSpawner::kMaxCars},
                            {"spawnsSkipped", skipped},
                            {"walkers", roots[i]->GetComponentsInChildren<HumanMovement>(true).size()},
                            {"portals", roots[i]->GetComponentsInChildren<PortalAnimations>(true).size()}});
        }
        return maps;
    });
}

}  // namespace tk
