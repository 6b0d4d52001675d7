#pragma once

#include "engine/ui/PressTargets.h"

namespace tk {

class GameObject;

// What the Escape key does to the interface under `canvas`: it puts away the topmost thing that
// can be put away, the way the player would, and invents no way of its own. Walking in reverse
// drawing order, the first of
//  - a shown close button (CloseButton) that a finger aiming at it would reach: it is pressed
//    there, as a finger would (`pressed`, `held`);
//  - a shown panel that closes on outside presses: it closes, as a press outside it would
//    (`closedPanel`).
// Nothing happens when neither is shown.
PressDown PressEscape(GameObject& canvas);

}  // namespace tk
