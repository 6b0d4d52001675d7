/*
 * Gives each lane of each map its four purchase effects: arrows for car speed, a lamp for toll
 * speed, a particle burst for money and a striped overlay for traffic. The effects hang under one
 * node of the lane, so their positions are relative to it. Every animation component is told
 * through activeUpgradeType which purchase it belongs to. The maps and their lanes must be in the
 * game manager's lists first, since those lists are walked here.
 */
#include "content/UpgradeAnimationsBuilder.h"

#include <string>

#include "content/GameScene.h"
#include "content/MapLayout.h"
#include "content/Shapes.h"
#include "core/GameManager.h"
#include "core/Scene_Manager.h"
#include "engine/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "traffic/LaneManager.h"
#include "world/OverlayStripes.h"
#include "world/UpgradeAnimation_Base.h"
#include "world/UpgradeAnimation_Money.h"
#include "world/UpgradeAnimation_Traffic.h"

namespace tk {

namespace {

using namespace layout;

constexpr Color kArrow = Color::FromHex(0xFFFFFF, 0.85f);
constexpr Color kLamp = Color::FromHex(0x4CD964);
// Alpha 0 keeps the overlay invisible at rest; the stripe colour below does the same.
constexpr Color kOverlay = Color::FromHex(0xFFFFFF, 0.0f);
constexpr Color kStripe = Color::FromHex(0x7CF3FF, 0.0f);
constexpr float kOverlayFrom = -120.0f;  // from behind the queue up to the stop line
constexpr float kOverlayTo = -2.0f;
constexpr int kStripes = 10;

void BuildLaneAnimations(World& world, GameObject* lane, uint32_t seed) {
    GameObject* root = AddNode(world, lane, "Upgrade Animations");

    // Chevrons on the road before the plaza swell at a car-speed purchase.
    GameObject* arrows = AddNode(world, root, "Speed Arrows", {-52.0f, 0.12f, 0});
    // Two chevrons 3 units apart, each made of two arms.
    for (int i = 0; i < 2; ++i) {
        GameObject* chevron = AddNode(world, arrows, "Chevron", {static_cast<float>(i) * 3.0f, 0, 0});
        // The turn is on the node and not on the shape, so the arm swings about the tip. Its
        // middle, 0.9 out along z, moves to about x = −0.52, z = 0.74, trailing behind the tip.
        chevron->transform.SetLocalEulerAngles({0, -35, 0});  // the two arms meet toward the gate
        AddShape(world, chevron, "Arm", {0, 0, 0.9f}, {0.5f, 0.02f, 2.2f}, kArrow);
        GameObject* other = AddNode(world, arrows, "Chevron", {static_cast<float>(i) * 3.0f, 0, 0});
        other->transform.SetLocalEulerAngles({0, 35, 0});
        AddShape(world, other, "Arm", {0, 0, -0.9f}, {0.5f, 0.02f, 2.2f}, kArrow);
    }
    auto* speed = arrows->AddComponent<UpgradeAnimation_CarSpeed>();
    speed->activeUpgradeType = UpgradeType::CarSpeed;
    speed->animTimeInSeconds = 0.2f;

    // A lamp under the canopy, over this lane's gate, pulses at a toll-speed purchase.
    GameObject* lamp = AddNode(world, root, "Toll Lamp", {kGateX + 5.0f, 7.4f, 0});
    AddShape(world, lamp, "Bulb", {0, 0, 0}, {0.8f, 0.6f, 1.6f}, kLamp);
    auto* tollPulse = lamp->AddComponent<UpgradeAnimation_Toll>();
    tollPulse->activeUpgradeType = UpgradeType::TollSpeed;
    tollPulse->animTimeInSeconds = 0.2f;

    // Coins and notes over the gate at a money purchase.
    GameObject* burst = AddNode(world, root, "Money Burst", {kGateX, 3.0f, 0});
    auto* particles = burst->AddComponent<ParticleSystem>();
    particles->color = Color::FromHex(0x4CD964);
    // Alpha 0 at the end lets the particles fade out instead of vanishing at once.
    particles->endColor = Color::FromHex(0xFFD23F, 0.0f);
    particles->looping = true;  // the animation stops it after its two seconds
    particles->burstCount = 16;
    particles->rateOverTime = 20.0f;
    particles->lifetime = 0.9f;
    particles->speed = 15.0f;
    particles->spread = 0.9f;
    particles->size = 1.4f;
    // Room for one burst and the steady flow: 16 + 20 × 0.9 = 34 alive together.
    particles->maxParticles = 48;
    particles->seed = seed;
    burst->AddComponent<UpgradeAnimation_Money>()->activeUpgradeType = UpgradeType::Money;

    // The overlay over the queue at a traffic purchase, with the stripes of its texture.
    const float length = kOverlayTo - kOverlayFrom;
    GameObject* overlay = AddNode(world, root, "Traffic Overlay", {0, 0.13f, 0});
    // The length is −2 − (−120) = 118, and the shape is placed by its centre, so it goes to −120 +
    // 59 = −61.
    GameObject* tint = AddShape(world, overlay, "Tint", {kOverlayFrom + length * 0.5f, 0, 0},
                                {length, 1.0f, kRoadWidth - 0.8f}, kOverlay, MeshShape::Quad);
    auto* traffic = tint->AddComponent<UpgradeAnimation_Traffic>();
    traffic->activeUpgradeType = UpgradeType::CarSpawn;
    traffic->animTimeInSeconds = 1.5f;
    GameObject* stripesRoot = AddNode(world, overlay, "Stripes");
    auto* stripes = stripesRoot->AddComponent<OverlayStripes>();
    // The renderer that AddShape put on the tint; the stripes keep a pointer to it, so the tint
    // must outlive them.
    stripes->overlay = tint->GetComponent<MeshRenderer>();
    // 118 / 10 = 11.8 units per stripe, so the set spans the overlay exactly once.
    stripes->tile = length / static_cast<float>(kStripes);
    stripes->startX = kOverlayFrom;
    for (int i = 0; i < kStripes; ++i) {
        // The stripes start at one spot; tile and startX carry their spacing. They lie 0.01 above
        // the tint, so the two surfaces do not compete for the same depth.
        GameObject* stripe = AddShape(world, stripesRoot, "Stripe", {kOverlayFrom, 0.01f, 0},
                                      {1.6f, 1.0f, kRoadWidth - 1.6f}, kStripe, MeshShape::Quad);
        stripes->stripes.push_back(stripe->GetComponent<MeshRenderer>());
    }
}

}  // namespace

void BuildUpgradeAnimations(GameScene& scene) {
    // The seed rises by one per lane and runs on across maps, so no two lanes share one, and a
    // lane keeps its seed from run to run while the lists stay the same.
    uint32_t seed = 101;
    for (Scene_Manager* map : scene.gameManager->sceneList)
        for (LaneManager* lane : map->laneManagerList)
            BuildLaneAnimations(scene.world, &lane->gameObject(), seed++);
}

}  // namespace tk
