#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/ui/KeyHandler.h"

namespace tk {

class FocusRing;
class GameObject;

// The game on the keyboard. Tab and Shift+Tab move the focus ring; Enter and Space press the
// focused button; Space alone taps the tap button; Escape puts away the open pop-up or panel; the
// digits 1 to 5 press the five upgrades of the bottom panel, left to right. Every press lands as
// a finger's at the button's centre, so whatever lies in front takes it, as it would a tap.
//
// A digit is the upgrade itself to the player: a side panel that closes on any tap outside it
// (the city's) gets out of the way first and the upgrade is pressed all the same, but a pop-up
// that waits for an answer keeps the key, as its dimmer keeps a tap.
class KeyboardPlay : public Component, public KeyHandler {
  public:
    static constexpr std::size_t kUpgradeKeys = 5;

    GameObject* canvas = nullptr;
    FocusRing* ring = nullptr;
    GameObject* tapButton = nullptr;
    std::array<GameObject*, kUpgradeKeys> upgradeButtons{};  // for the keys 1, 2, ... in turn

    PressDown PressKey(const KeyPress& press) override;

  private:
    PressDown Tap(GameObject* button);
    PressDown TapUpgrade(GameObject* button);
};

}  // namespace tk
