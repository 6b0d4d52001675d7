#pragma once

#include "engine/ui/KeyPress.h"
#include "engine/ui/PressTargets.h"

namespace tk {

// Whoever turns keys into presses of the interface, offered as a world service: the hosts hand it
// every key stroke and let go of the button it holds (`held`) when the key comes up again, as
// they do with a finger. None: the keys do nothing.
class KeyHandler {
  public:
    virtual ~KeyHandler() = default;
    virtual PressDown PressKey(const KeyPress& press) = 0;
};

}  // namespace tk
