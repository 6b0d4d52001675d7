#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace tk {

void ParticleSystem::Awake() {
    EnsurePool();
}

void ParticleSystem::EnsurePool() {
    const std::size_t room = static_cast<std::size_t>(std::max(0, maxParticles));
    if (pool_.size() != room) {
        pool_.assign(room, Particle{});
        alive_ = std::min(alive_, static_cast<int>(room));
    }
    if (state_ == 0) state_ = seed * 2654435761u + 0x9E3779B9u;
    if (state_ == 0) state_ = 1;
}

float ParticleSystem::NextUnit() {
    // xorshift32: the effects draw from their own numbers, so they never shift the game's.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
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
    if (clear) alive_ = 0;
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0 || pool_.empty()) return;
    SetReceivesUpdates(true);
    const glm::vec3 origin = transform().position();
    const glm::vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
    // Two directions across the axis, to scatter the sparks around it.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 across1 = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 across2 = glm::cross(axis, across1);
    const int room = static_cast<int>(pool_.size()) - alive_;
    for (int i = 0; i < std::min(count, room); ++i) {
        Particle& p = pool_[static_cast<std::size_t>(alive_++)];
        const float angle = NextUnit() * 6.2831853f;
        const float tilt = spread * NextUnit();
        const glm::vec3 dir = glm::normalize(axis * (1.0f - tilt) +
                                             (across1 * std::cos(angle) + across2 * std::sin(angle)) * tilt);
        p.position = origin;
        p.velocity = dir * speed * (0.6f + 0.4f * NextUnit());
        p.age = 0.0f;
        p.lifetime = std::max(0.05f, lifetime * (0.7f + 0.6f * NextUnit()));
        p.size = size * (0.7f + 0.6f * NextUnit());
    }
}

void ParticleSystem::Update() {
    const float dt = world().time.deltaTime;
    if (playing_) {
        age_ += dt;
        if (rateOverTime > 0.0f) {
            emitDebt_ += rateOverTime * dt;
            const int whole = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(whole);
            Emit(whole);
        }
        if (!looping && age_ >= duration) playing_ = false;
    }
    // Step the sparks in flight; a spent one takes the place of the last, so the live ones stay packed.
    // The pool, the count and the fall of one step are held in locals: the stores into the sparks
    // would otherwise make the compiler read them again for every spark.
    Particle* const sparks = pool_.data();
    int alive = alive_;
    const float fall = gravity * dt;
    for (int i = 0; i < alive;) {
        Particle& p = sparks[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = sparks[--alive];
            continue;
        }
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
        ++i;
    }
    alive_ = alive;
    // Neither emitting nor a spark in flight: nothing to step until the next Play or Emit.
    if (!playing_ && alive_ == 0) SetReceivesUpdates(false);
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return {color.r + (endColor.r - color.r) * t, color.g + (endColor.g - color.g) * t,
            color.b + (endColor.b - color.b) * t, color.a + (endColor.a - color.a) * t};
}

float ParticleSystem::SizeAt(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * (1.0f - t * (2.0f / 3.0f));
}

}  // namespace tk
