#include "engine/render/ParticlePool.h"

#include <algorithm>

namespace tk {

namespace {

// The arrays never overlap; saying so lets the compiler step several sparks at once without
// checking at run time whether a store into one array changes another. Returns how many are spent.
int StepFlight(int n, float dt, float fall, float* __restrict age, const float* __restrict lifetime,
               float* __restrict x, float* __restrict y, float* __restrict z, const float* __restrict vx,
               float* __restrict vy, const float* __restrict vz) {
    int spent = 0;
    for (int i = 0; i < n; ++i) {
        age[i] += dt;
        spent += age[i] >= lifetime[i] ? 1 : 0;
        vy[i] -= fall;
        x[i] += vx[i] * dt;
        y[i] += vy[i] * dt;
        z[i] += vz[i] * dt;
    }
    return spent;
}

}  // namespace

void ParticlePool::Reserve(int capacity) {
    capacity_ = std::max(0, capacity);
    count_ = std::min(count_, capacity_);
    const std::size_t room = static_cast<std::size_t>(capacity_);
    for (std::vector<float>* a : {&x_, &y_, &z_, &vx_, &vy_, &vz_, &age_, &lifetime_, &sizes_})
        a->resize(room);
}

void ParticlePool::Add(const Particle& p) {
    if (full()) return;
    const std::size_t i = static_cast<std::size_t>(count_++);
    x_[i] = p.position.x;
    y_[i] = p.position.y;
    z_[i] = p.position.z;
    vx_[i] = p.velocity.x;
    vy_[i] = p.velocity.y;
    vz_[i] = p.velocity.z;
    age_[i] = p.age;
    lifetime_[i] = p.lifetime;
    sizes_[i] = p.size;
}

Particle ParticlePool::At(int i) const {
    const std::size_t k = static_cast<std::size_t>(i);
    return {{x_[k], y_[k], z_[k]}, {vx_[k], vy_[k], vz_[k]}, age_[k], lifetime_[k], sizes_[k]};
}

void ParticlePool::Move(int from, int to) {
    const std::size_t f = static_cast<std::size_t>(from);
    const std::size_t t = static_cast<std::size_t>(to);
    x_[t] = x_[f];
    y_[t] = y_[f];
    z_[t] = z_[f];
    vx_[t] = vx_[f];
    vy_[t] = vy_[f];
    vz_[t] = vz_[f];
    age_[t] = age_[f];
    lifetime_[t] = lifetime_[f];
    sizes_[t] = sizes_[f];
}

void ParticlePool::Step(float dt, float fall) {
    if (count_ == 0) return;
    // A spent spark is moved too before it goes: it is never drawn, and every spark then takes
    // the same path through the loop.
    int spent = StepFlight(count_, dt, fall, age_.data(), lifetime_.data(), x_.data(), y_.data(), z_.data(),
                           vx_.data(), vy_.data(), vz_.data());
    // The last spark fills a spent one's place and is looked at there in turn, which leaves the
    // survivors in the order a swap-remove during the step would. Once the last spent one is gone,
    // the rest need no look.
    const float* const age = age_.data();
    const float* const lifetime = lifetime_.data();
    int alive = count_;
    for (int i = 0; spent > 0 && i < alive;) {
        if (age[i] >= lifetime[i]) {
            Move(--alive, i);
            --spent;
            continue;
        }
        ++i;
    }
    count_ = alive;
}

}  // namespace tk
