#include "engine/render/ParticleSystem.h"

#include "engine/World.h"

namespace tk {

void ParticleSystem::Update() {
    if (!playing_) return;
    age_ += world().time.deltaTime;
    if (age_ >= duration) playing_ = false;
}

}  // namespace tk
