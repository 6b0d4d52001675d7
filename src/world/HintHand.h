#pragma once

#include "engine/Component.h"

namespace tk {

// The pointing hand of the tutorial hint: taps toward the button, again and again.
class HintHand : public Component {
  public:
    void Start() override;
};

}  // namespace tk
