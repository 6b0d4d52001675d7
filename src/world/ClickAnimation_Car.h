#pragma once

#include "world/ClickAnimation_Base.h"

namespace tk {

class SpriteRenderer;

// A car lights its extra sprite while the player keeps tapping.
class ClickAnimation_Car : public ClickAnimation_Base {
  public:
    // Set by the scene.
    SpriteRenderer* spriteRenderer = nullptr;

    void OnClick() override;
    void OnClickTimeFinished() override;
};

}  // namespace tk
