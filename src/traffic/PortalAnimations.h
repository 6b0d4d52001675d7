#pragma once

#include "engine/Component.h"
#include "engine/tween/TweenRef.h"

namespace tk {

// A portal that turns about its own z for ever, a full turn every tourDuration seconds.
class PortalAnimations : public Component {
  public:
    // Set by the scene.
    int tourDuration = 6;
    int direction = 1;  // +1 or −1

    void Start() override;
    // A hidden map's props hold still, and go on where they stopped when it is shown again.
    void OnEnable() override;
    void OnDisable() override;

  private:
    TweenRef tweens_[1];
};

}  // namespace tk
