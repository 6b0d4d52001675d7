#pragma once

#include <algorithm>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/ParticlePool.h"

namespace tk {

// Sparks thrown from the object's position: a burst when played and, while playing, a steady
// stream. Each spark lives for its lifetime, flies with its velocity under gravity and fades from
// `color` to `endColor`. The sparks live in a pool of `maxParticles` made once when the system
// wakes, so playing, emitting and stepping never touch the heap; a full pool drops new sparks.
class ParticleSystem : public Component {
  public:
    Color color{1.0f, 0.85f, 0.2f, 1.0f};
    Color endColor{1.0f, 0.6f, 0.1f, 0.0f};
    float duration = 0.6f;      // seconds of emission after Play; the stream stops then unless looping
    bool looping = false;       // keeps emitting until Stop
    int burstCount = 14;        // sparks at once on Play
    float rateOverTime = 0.0f;  // sparks a second while emitting
    float lifetime = 0.7f;      // seconds; each spark draws within ±30 % of it
    float speed = 14.0f;        // world units a second; each spark draws within 60..100 % of it
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // the stream's axis, in world space
    float spread = 0.8f;                    // 0 along the axis only, 1 a full half sphere around it
    float gravity = 18.0f;                  // world units a second², downward
    float size = 0.9f;                      // world units; sparks shrink to a third by the end of their life
    int maxParticles = 48;
    uint32_t seed = 1;  // sparks are placed by the system's own generator, from this seed

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Starts the emission with a burst; a system already emitting goes on as it is.
    void Play();
    // Ends the emission; the sparks in flight live on unless `clear`.
    void Stop(bool clear = false);
    // `count` sparks at once (as many as the pool has room for).
    void Emit(int count);

    bool isPlaying() const { return playing_; }  // emitting
    bool isAlive() const { return playing_ || pool_.size() > 0; }
    float age() const { return age_; }
    int playCount() const { return plays_; }
    int aliveCount() const { return pool_.size(); }
    // The sparks in flight, in the order they are drawn.
    const ParticlePool& particles() const { return pool_; }
    // How far the i-th spark in flight is through its life, from 0 to 1.
    float LifeAt(int i) const { return LifeOf(pool_.AgeAt(i), pool_.LifetimeAt(i)); }
    // The colour and size of a spark at this point of its life.
    Color ColorAtLife(float t) const;
    float SizeAtLife(int i, float t) const { return pool_.SizeAt(i) * (1.0f - t * (2.0f / 3.0f)); }
    Color ColorAt(const Particle& p) const { return ColorAtLife(LifeOf(p.age, p.lifetime)); }

  private:
    static float LifeOf(float age, float lifetime) { return std::clamp(age / lifetime, 0.0f, 1.0f); }
    void EnsurePool();
    static float NextUnit(uint32_t& state);  // uniform in [0, 1)

    ParticlePool pool_;
    bool playing_ = false;
    float age_ = 0.0f;
    float emitDebt_ = 0.0f;
    int plays_ = 0;
    uint32_t state_ = 0;
    glm::vec3 frameDirection_{0.0f};  // the direction the axis and the two across it were made from
    bool frameKnown_ = false;
    glm::vec3 axis_{0.0f, 1.0f, 0.0f}, across1_{1.0f, 0.0f, 0.0f}, across2_{0.0f, 0.0f, 1.0f};
};

}  // namespace tk
