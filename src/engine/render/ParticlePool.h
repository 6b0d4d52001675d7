#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace tk {

// One spark of a particle system, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
};

// The sparks of one system as parallel arrays, so that a step runs in plain loops the compiler
// turns into vector code. Each spark sees the same float operations in the same order as a step
// over `Particle` records would, and the last spark in flight takes a spent one's place, as a
// swap-remove over records does: positions, colours and the drawing order stay the same bits.
class ParticlePool {
  public:
    // Room for `capacity` sparks; the sparks in flight beyond it are dropped.
    void Reserve(int capacity);
    int capacity() const { return capacity_; }
    int size() const { return count_; }
    bool full() const { return count_ >= capacity_; }
    void Clear() { count_ = 0; }

    // Adds a spark at the end; a full pool drops it.
    void Add(const Particle& p);
    // Ages every spark by `dt`, lets the spent ones go and moves the rest: `fall` off the upward
    // speed, then the speed times `dt` onto the position.
    void Step(float dt, float fall);

    Particle At(int i) const;
    glm::vec3 PositionAt(int i) const { return {x_[i], y_[i], z_[i]}; }
    float AgeAt(int i) const { return age_[i]; }
    float LifetimeAt(int i) const { return lifetime_[i]; }
    float SizeAt(int i) const { return sizes_[i]; }

  private:
    void Move(int from, int to);

    int capacity_ = 0;
    int count_ = 0;
    std::vector<float> x_, y_, z_, vx_, vy_, vz_, age_, lifetime_, sizes_;
};

}  // namespace tk
