#pragma once

#include "engine/Component.h"
#include "engine/tween/TweenRef.h"

namespace tk {

// A walker that paces back and forth along z while rocking a little, for ever.
class HumanMovement : public Component {
  public:
    // Set by the scene.
    float moveDistance = 10.0f;
    float moveSpeed = 4.0f;  // seconds a leg, despite the name

    void Start() override;
    // A hidden map's props hold still, and go on where they stopped when it is shown again.
    void OnEnable() override;
    void OnDisable() override;

  private:
    TweenRef tweens_[2];
};

}  // namespace tk
