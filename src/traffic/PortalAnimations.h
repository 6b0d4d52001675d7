#pragma once

#include "engine/Component.h"

namespace tk {

// A portal that turns about its own z for ever, a full turn every tourDuration seconds.
class PortalAnimations : public Component {
public:
    // Set by the scene.
    int tourDuration = 6;
    int direction = 1;  // +1 or −1

    void Start() override;
};

}  // namespace tk
