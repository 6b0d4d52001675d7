/*
 * Plays the object's particle system on a money purchase and ends it through one delayed call.
 */
#include "world/UpgradeAnimation_Money.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"

namespace tk {

void UpgradeAnimation_Money::Start() {
    particle = gameObject().GetComponent<ParticleSystem>();
}

void UpgradeAnimation_Money::UpgradeBought(UpgradeType type) {
    // Money only, whatever the scene set as its type.
    if (type != UpgradeType::Money || world().reduceMotion) return;
    // Covers a purchase that arrives before Start has run.
    if (!particle) particle = gameObject().GetComponent<ParticleSystem>();
    // Must precede setting isPlaying: a purchase at 0 s books the stop for 2 s, another at 1.5 s
    // books none.
    if (!isPlaying) Invoke([this] { StopParticle(); }, kBurstSeconds);
    if (particle) particle->Play();
    isPlaying = true;
}

void UpgradeAnimation_Money::StopParticle() {
    if (particle) particle->Stop();
    isPlaying = false;
}

}  // namespace tk
