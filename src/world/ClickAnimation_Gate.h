#pragma once

#include "world/ClickAnimation_Base.h"

namespace tk {

class ParticleSystem;
class Toll;

// An open lane's gate throws sparks while the player keeps tapping; a locked lane's stays dark.
class ClickAnimation_Gate : public ClickAnimation_Base {
  public:
    void Awake() override;
    void OnDisable() override;
    void OnClick() override;
    void OnClickTimeFinished() override;

    ParticleSystem* Particle() const { return particle; }

  private:
    ParticleSystem* particle = nullptr;  // on this object
    Toll* toll = nullptr;                // on the parent object
};

}  // namespace tk
