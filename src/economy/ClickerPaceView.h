#pragma once

#include "engine/Component.h"

namespace tk {

class BonusMultipliers;
class Button;
class GameObject;

// On the tap button: while a tap keeps the pace doubled, the button glows and shows its badge
// ("×2"), so the player sees that tapping works and for how long it holds.
class ClickerPaceView : public Component {
  public:
    // Set by the scene.
    BonusMultipliers* multipliers = nullptr;
    Button* button = nullptr;
    GameObject* badge = nullptr;

    void Update() override;
};

}  // namespace tk
