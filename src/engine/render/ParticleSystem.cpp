#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace tk {

void ParticleSystem::Awake() {
    EnsurePool();
}

void ParticleSystem::EnsurePool() {
    const int room = std::max(0, maxParticles);
    if (pool_.capacity() != room) pool_.Reserve(room);
    if (state_ == 0) state_ = seed * 2654435761u + 0x9E3779B9u;
    if (state_ == 0) state_ = 1;
}

float ParticleSystem::NextUnit(uint32_t& state) {
    // xorshift32: the effects draw from their own numbers, so they never shift the game's.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
    if (playing_) return;  // already emitting: it goes on as it is
    EnsurePool();
    playing_ = true;
    SetReceivesUpdates(true);
    age_ = 0.0f;
    emitDebt_ = 0.0f;
    ++plays_;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) pool_.Clear();
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0 || pool_.capacity() == 0) return;
    if (!receivesUpdates()) SetReceivesUpdates(true);
    const glm::vec3 origin = transform().position();
    // A stream emits a spark or two a frame along an axis that seldom changes: its frame is worked
    // out again only when the direction's bits change.
    if (std::memcmp(&frameDirection_, &direction, sizeof direction) != 0 || !frameKnown_) {
        frameDirection_ = direction;
        frameKnown_ = true;
        axis_ = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
        // Two directions across the axis, to scatter the sparks around it.
        const glm::vec3 helper = std::abs(axis_.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        across1_ = glm::normalize(glm::cross(axis_, helper));
        across2_ = glm::cross(axis_, across1_);
    }
    const glm::vec3 axis = axis_;
    const glm::vec3 across1 = across1_;
    const glm::vec3 across2 = across2_;
    const float spreadNow = spread, speedNow = speed, lifetimeNow = lifetime, sizeNow = size;
    // The generator's state stays in a register while the sparks are made.
    uint32_t state = state_;
    const int n = std::min(count, pool_.capacity() - pool_.size());
    for (int i = 0; i < n; ++i) {
        const float angle = NextUnit(state) * 6.2831853f;
        const float tilt = spreadNow * NextUnit(state);
        const glm::vec3 dir = glm::normalize(axis * (1.0f - tilt) +
                                             (across1 * std::cos(angle) + across2 * std::sin(angle)) * tilt);
        const glm::vec3 velocity = dir * speedNow * (0.6f + 0.4f * NextUnit(state));
        const float life = std::max(0.05f, lifetimeNow * (0.7f + 0.6f * NextUnit(state)));
        pool_.Add(origin, velocity, life, sizeNow * (0.7f + 0.6f * NextUnit(state)));
    }
    state_ = state;
}

void ParticleSystem::Update() {
    const float dt = world().time.deltaTime;
    if (playing_) {
        age_ += dt;
        if (rateOverTime > 0.0f) {
            emitDebt_ += rateOverTime * dt;
            const int whole = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(whole);
            if (whole > 0) Emit(whole);
        }
        if (!looping && age_ >= duration) playing_ = false;
    }
    pool_.Step(dt, gravity * dt);
    // Neither emitting nor a spark in flight: nothing to step until the next Play or Emit.
    if (!playing_ && pool_.size() == 0) SetReceivesUpdates(false);
}

Color ParticleSystem::ColorAtLife(float t) const {
    return {color.r + (endColor.r - color.r) * t, color.g + (endColor.g - color.g) * t,
            color.b + (endColor.b - color.b) * t, color.a + (endColor.a - color.a) * t};
}

}  // namespace tk
