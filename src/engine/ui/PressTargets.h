#pragma once

#include <glm/glm.hpp>

namespace tk {

class Button;
class GameObject;

// The object a press at `referencePoint` (reference screen, y up) lands on: walking the interface
// in reverse drawing order, the first shown object whose rectangle holds the point and that carries
// a Button, or an Image that catches presses (a dimmer behind a pop-up). Null when none does.
GameObject* FindPressTarget(GameObject& canvas, glm::vec2 referencePoint);

// A tap at a point: presses the button it lands on if that button can be pressed. True when a
// button was pressed; a tap on an unusable or covered button does nothing.
bool PressAt(GameObject& canvas, glm::vec2 referencePoint);

// What a finger coming down at a point does, as the player sees it within the frame:
//  - a shown panel that closes on outside presses, and the point is outside it: the panel closes,
//    nothing else happens (`closedPanel`);
//  - a usable button: it is pressed and held (`held`, to be let go when the finger lifts);
//  - an unusable button: it refuses, with a shake (`refused`).
struct PressDown {
    bool pressed = false;
    Button* held = nullptr;
    Button* refused = nullptr;
    GameObject* closedPanel = nullptr;
};
PressDown PressDownAt(GameObject& canvas, glm::vec2 referencePoint);

}  // namespace tk
