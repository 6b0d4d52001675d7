/*
 * Builds a harbour node, the one ship object inside it and eight models under that ship, four
 * hulls and four saucers. ShipManager sits on the harbour and holds the two model lists, while
 * ShipMovement sits on the ship and holds the object of the bonus button. The button itself lives
 * on the canvas and is tied to the ship through a marker node. The scene's canvas and game manager
 * are used directly, so they must exist before this runs. The manager is stored in the game
 * manager, where BuildSounds reads it, so the ship has to be built before the sounds.
 */
#include "content/ShipBuilder.h"

#include <string>

#include "boosters/BonusMoney.h"
#include "content/GameScene.h"
#include "content/Palette.h"
#include "content/Shapes.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "world/ShipManager.h"
#include "world/ShipMovement.h"

namespace tk {

namespace {

using nlohmann::ordered_json;

// The harbour's own axes: the voyage runs along its z, which lies along the quay (world x); the
// ship waits off screen beyond the top of the city, docks abreast of it and leaves the other way.
constexpr glm::vec3 kHarbourPosition{-90.0f, 0.0f, 94.0f};  // just off the quay, inside every city view
constexpr float kHarbourYaw = 90.0f;
// Measured along the harbour's own z, so after the yaw it is a distance along the quay, not a
// world z.
constexpr float kStartZ = 200.0f;

// Ship level i: a longer, taller hull and more decks. Sizes are across, up and along the voyage.
GameObject* BuildShipModel(World& world, GameObject* ship, int level) {
    GameObject* model = AddNode(world, ship, "Ship " + std::to_string(level));
    const float length = 18.0f + 7.0f * static_cast<float>(level);
    const float beam = 6.0f + 1.2f * static_cast<float>(level);
    const Color hull = level % 2 == 0 ? Color::FromHex(0xD62828) : Color::FromHex(0x1D3557);
    AddShape(world, model, "Hull", {0, 1.2f, 0}, {beam, 2.4f, length}, hull);
    // The bow is 4 long and centred 2 beyond the hull's end, so the two meet without a gap: at
    // level 0 the hull ends at 9 and the bow runs from 9 to 13.
    AddShape(world, model, "Bow", {0, 1.2f, length * 0.5f + 2.0f}, {beam, 2.4f, 4.0f}, hull,
             MeshShape::Wedge);
    AddShape(world, model, "Deck", {0, 2.5f, 0}, {beam - 0.6f, 0.3f, length - 1.0f},
             Color::FromHex(0xF1FAEE));
    // The loop includes `level` itself, so level 0 still gets one cabin. Cabins shrink as they
    // stack: at level 3, with length 39 and beam 9.6, the lowest is 8 wide and 21.45 long and the
    // highest 6.8 by 12.09.
    for (int deck = 0; deck <= level; ++deck) {
        const float w = beam - 1.6f - 0.4f * static_cast<float>(deck);
        const float l = length * (0.55f - 0.08f * static_cast<float>(deck));
        AddShape(world, model, "Cabin", {0, 3.6f + 1.8f * static_cast<float>(deck), -1.5f}, {w, 1.8f, l},
                 Color::FromHex(0xFAFAFA));
        // Slightly wider than the cabin, so the glass stands 0.05 proud on both sides instead of
        // sharing the wall's plane.
        AddShape(world, model, "Windows", {0, 3.8f + 1.8f * static_cast<float>(deck), -1.5f},
                 {w + 0.1f, 0.5f, l * 0.9f}, palette::kGlass);
    }
    // The roof of the highest cabin: its centre is at 3.6 + 1.8 * level and half its height is
    // 0.9. A funnel 2.4 high therefore stands on the roof when centred 1.2 above this.
    const float top = 4.5f + 1.8f * static_cast<float>(level);
    AddShape(world, model, "Funnel", {0, top + 1.2f, -length * 0.2f}, {1.6f, 2.4f, 1.6f}, palette::kButton,
             MeshShape::Cylinder);
    if (level >= 2)
        AddShape(world, model, "Funnel 2", {0, top + 1.2f, length * 0.05f}, {1.6f, 2.4f, 1.6f},
                 palette::kButton, MeshShape::Cylinder);
    return model;
}

// Saucer level i: wider, with more lights around the rim.
GameObject* BuildSaucerModel(World& world, GameObject* ship, int level) {
    GameObject* model = AddNode(world, ship, "Saucer " + std::to_string(level));
    const float width = 14.0f + 5.0f * static_cast<float>(level);
    const Color body = level % 2 == 0 ? Color::FromHex(0xADB5BD) : Color::FromHex(0x8338EC);
    AddShape(world, model, "Disc", {0, 6.0f, 0}, {width, 1.6f, width}, body, MeshShape::Cylinder);
    AddShape(world, model, "Rim", {0, 5.2f, 0}, {width * 0.7f, 1.0f, width * 0.7f}, Color::FromHex(0x495057),
             MeshShape::Cylinder);
    AddShape(world, model, "Dome", {0, 7.6f, 0}, {width * 0.4f, 2.2f, width * 0.4f}, palette::kGlass,
             MeshShape::Cylinder);
    const int lights = 4 + 2 * level;
    for (int i = 0; i < lights; ++i) {
        // A full turn divided by the count, so the last light stops one step short of the first
        // instead of landing on it. Level 0 has 4 lights, 90 degrees apart.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(lights);
        AddShape(world, model, "Light", {std::cos(a) * width * 0.45f, 6.0f, std::sin(a) * width * 0.45f},
                 {1.0f, 1.0f, 1.0f}, palette::kGold);
    }
    // Runs from 0.1 to 5.1 in height, so its top ends inside the rim, which starts at 4.7.
    AddShape(world, model, "Beam", {0, 2.6f, 0}, {width * 0.3f, 5.0f, width * 0.3f},
             palette::kXpFill.WithAlpha(0.5f), MeshShape::Cylinder);
    return model;
}

}  // namespace

void BuildShip(GameScene& scene) {
    World& world = scene.world;
    UiBuilder& ui = scene.ui;

    GameObject* harbour = AddNode(world, scene.maps, "Harbour", kHarbourPosition);
    harbour->transform.SetLocalRotation(QuatFromEuler({0, kHarbourYaw, 0}));
    auto* manager = harbour->AddComponent<ShipManager>();
    GameObject* ship = AddNode(world, harbour, "Ship", {0, 0, kStartZ});
    auto* movement = ship->AddComponent<ShipMovement>();
    manager->shipMovement = movement;
    // Both lists are filled in the same pass, so an index means the same level in either of them.
    for (int level = 0; level < 4; ++level) {
        manager->ships.push_back(BuildShipModel(world, ship, level));
        manager->ufos.push_back(BuildSaucerModel(world, ship, level));
    }
    for (GameObject* model : manager->ships) model->SetActive(false);
    for (GameObject* model : manager->ufos) model->SetActive(false);
    GameObject* mast = AddNode(world, ship, "Button Point", {0, 12.0f, 0});

    Button* button = ui.ButtonObject(scene.canvas, "shipBonusMoneyButton", {0, 0}, {0, 0}, {200, 84},
                                     palette::kButtonGreen);
    ui.Icon(&button->gameObject(), "Coin", {0, 0.5f}, {36, 0}, {48, 48}, "coin", palette::kGold);
    auto* bonus = button->gameObject().AddComponent<BonusMoney>();
    bonus->amount = ui.Label(&button->gameObject(), "amount", kCentre, {30, 0}, {136, 70}, "0", 36,
                             palette::kText, TextAlign::Center, true);
    // The marker is a child of the ship, so its transform moves with the ship and the button has a
    // point above the deck to follow.
    bonus->follow = &mast->transform;
    button->AddListener([bonus] { bonus->OnClick(); });
    button->gameObject().SetActive(false);
    movement->bonusMoneyButton = &button->gameObject();

    scene.gameManager->shipManager = manager;
    scene.AddDumpSection("boosters", [movement, manager, bonus] {
        ordered_json ship = ordered_json::object();
        ordered_json& out = ship["ship"];
        out = ordered_json::object();
        out["state"] = ShipMovement::StateName(movement->GetState());
        out["model"] = manager->ShownModel() ? manager->ShownModel()->name : std::string();
        out["z"] = movement->transform().localPosition().z;
        // The amount is written only while docked and the countdown only when the manager has one,
        // so a reader of the dump must accept that either key is absent.
        if (movement->GetState() == ShipMovement::State::Docked) out["buttonAmount"] = bonus->ShownAmount();
        if (const auto dueIn = manager->SecondsToNextVoyage()) out["nextVoyageIn"] = *dueIn;
        return ship;
    });
}

}  // namespace tk
