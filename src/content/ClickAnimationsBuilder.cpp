/*
 * Prepares the effects shown while the player keeps tapping: a glow under each car template given
 * to AddClickGlow, and a spark emitter at each lane's toll. BuildClickAnimations needs the maps
 * and their lanes to be in place, because it looks for the tolls by name.
 */
#include "content/ClickAnimationsBuilder.h"

#include "content/GameScene.h"
#include "content/MapLayout.h"
#include "content/Shapes.h"
#include "core/GameManager.h"
#include "core/Scene_Manager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "traffic/LaneManager.h"
#include "world/ClickAnimation_Car.h"
#include "world/ClickAnimation_Clock.h"
#include "world/ClickAnimation_Gate.h"

namespace tk {

void AddClickGlow(World& world, GameObject* car, float length) {
    GameObject* glow = AddNode(world, car, "Click Glow", {0, 0.25f, 0});
    // The glow reaches past the car's length: a car of 8 gets a scale of 10.2.
    glow->transform.SetLocalScale({4.4f, 1.0f, length + 2.2f});
    auto* sprite = glow->AddComponent<SpriteRenderer>();
    sprite->sprite = "glow";
    sprite->color = Color::FromHex(0xFFD23F, 0.9f);
    sprite->SetEnabled(false);  // the template shows the car unlit
    car->AddComponent<ClickAnimation_Car>()->spriteRenderer = sprite;
}

void BuildClickAnimations(GameScene& scene) {
    // Before any click animation, which finds it as it is enabled.
    scene.world.CreateObject("Click Clock")->AddComponent<ClickAnimation_Clock>();
    // Counts on across all maps, so no two gates share a seed, and the same lane order gives the
    // same seeds in every run.
    uint32_t seed = 1;
    for (Scene_Manager* map : scene.gameManager->sceneList) {
        for (LaneManager* lane : map->laneManagerList) {
            GameObject* toll = lane->gameObject().FindChild("Toll");
            // A lane without a toll gets no sparks and uses up no seed.
            if (!toll) continue;
            // Over the middle of the lane, at the height of the arm.
            GameObject* sparks = AddNode(scene.world, toll, "Click Sparks", {0, 2.0f, 0});
            auto* particles = sparks->AddComponent<ParticleSystem>();
            particles->color = Color::FromHex(0xFFE45C);
            particles->endColor = Color::FromHex(0xFF7B00, 0.0f);
            particles->looping = true;
            particles->burstCount = 8;
            particles->rateOverTime = 30.0f;
            particles->lifetime = 0.7f;
            particles->speed = 16.0f;
            particles->size = 1.6f;
            particles->spread = 0.7f;
            // At 30 a second and 0.7 seconds of life about 21 sparks are alive, plus the burst of
            // 8, which stays below this limit.
            particles->maxParticles = 40;
            particles->seed = seed++;
            sparks->AddComponent<ClickAnimation_Gate>();
        }
    }
}

}  // namespace tk
