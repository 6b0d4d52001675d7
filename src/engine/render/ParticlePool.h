#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ParticleFlight.h"

namespace tk {

// One spark of a particle system, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
};

// The sparks of one system in blocks of parallel arrays, so that a step runs in vector code. Each
// spark sees the same float operations in the same order as a step over `Particle` records would,
// and the last spark in flight takes a spent one's place, as a swap-remove over records does:
// positions, colours and the drawing order stay the same bits.
class ParticlePool {
  public:
    // Room for `capacity` sparks; the sparks in flight beyond it are dropped.
    void Reserve(int capacity);
    int capacity() const { return capacity_; }
    int size() const { return count_; }
    bool full() const { return count_ >= capacity_; }
    void Clear() { count_ = 0; }

    // Adds a spark at the end; a full pool drops it.
    void Add(const Particle& p) { Add(p.position, p.velocity, p.lifetime, p.size, p.age); }
    void Add(const glm::vec3& position, const glm::vec3& velocity, float lifetime, float size,
             float age = 0.0f) {
        if (full()) return;
        const int i = count_++;
        SparkBlock& b = BlockOf(i);
        const std::size_t k = Lane(i);
        b.x[k] = position.x;
        b.y[k] = position.y;
        b.z[k] = position.z;
        b.vx[k] = velocity.x;
        b.vy[k] = velocity.y;
        b.vz[k] = velocity.z;
        b.age[k] = age;
        b.lifetime[k] = lifetime;
        b.size[k] = size;
    }
    // Ages every spark by `dt`, lets the spent ones go and moves the rest: `fall` off the upward
    // speed, then the speed times `dt` onto the position.
    void Step(float dt, float fall) {
        // A spent spark is moved too before it goes: it is never drawn, and every spark then takes
        // the same path. The step writes a byte a block; read as words, they are the sparks' bits
        // in order.
        static_assert(std::endian::native == std::endian::little && kSparkBlock == 8);
        if (count_ > 0 &&
            flight_(blocks_.data(), count_, dt, fall, reinterpret_cast<std::uint8_t*>(spent_.data())))
            count_ = LetSpentGo();
    }

    Particle At(int i) const;
    glm::vec3 PositionAt(int i) const {
        const SparkBlock& b = BlockOf(i);
        const std::size_t k = Lane(i);
        return {b.x[k], b.y[k], b.z[k]};
    }
    float AgeAt(int i) const { return BlockOf(i).age[Lane(i)]; }
    float LifetimeAt(int i) const { return BlockOf(i).lifetime[Lane(i)]; }
    float SizeAt(int i) const { return BlockOf(i).size[Lane(i)]; }

  private:
    static std::size_t Lane(int i) { return static_cast<std::size_t>(i) % kSparkBlock; }
    const SparkBlock& BlockOf(int i) const { return blocks_[static_cast<std::size_t>(i) / kSparkBlock]; }
    SparkBlock& BlockOf(int i) { return blocks_[static_cast<std::size_t>(i) / kSparkBlock]; }
    void Move(int from, int to);
    bool Spent(int i) const;  // as the last step found it
    int LetSpentGo();         // returns how many are left

    int capacity_ = 0;
    int count_ = 0;
    SparkFlightStep flight_ = SparkFlight();
    std::vector<SparkBlock> blocks_;
    // A bit a spark, in order: which sparks the last step found spent.
    std::vector<std::uint64_t> spent_;
};

}  // namespace tk
