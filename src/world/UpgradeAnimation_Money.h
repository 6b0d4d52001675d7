#pragma once

#include "world/UpgradeAnimation_Base.h"

namespace tk {

class ParticleSystem;

// A burst of money at a money purchase: a series of purchases gives one burst that ends two
// seconds after the first of them.
class UpgradeAnimation_Money : public UpgradeAnimation_Base {
  public:
    static constexpr float kBurstSeconds = 2.0f;

    void Start() override;
    void UpgradeBought(UpgradeType type) override;
    void StopParticle();

    bool IsPlaying() const { return isPlaying; }
    ParticleSystem* Particle() const { return particle; }

  private:
    ParticleSystem* particle = nullptr;  // on this object, looked up on the first active frame
    bool isPlaying = false;
};

}  // namespace tk
