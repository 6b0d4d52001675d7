#pragma once

#include "engine/Component.h"

namespace tk {

// A walker that paces back and forth along z while rocking a little, for ever.
class HumanMovement : public Component {
public:
    // Set by the scene.
    float moveDistance = 10.0f;
    float moveSpeed = 4.0f;  // seconds a leg, despite the name

    void Start() override;
};

}  // namespace tk
