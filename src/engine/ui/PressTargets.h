#pragma once

#include <optional>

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

// Where a press at a point goes, found without pressing: the panel it would close (and nothing
// else), or else the object it lands on (as FindPressTarget).
struct PressLanding {
    GameObject* closesPanel = nullptr;
    GameObject* target = nullptr;
};
PressLanding WherePressLands(GameObject& canvas, glm::vec2 referencePoint);

// Where a finger aims at a button: the centre of its rectangle. Nothing when the button is hidden,
// has no rectangle, or its centre lies outside the canvas, where no finger reaches.
std::optional<glm::vec2> AimPoint(const GameObject& canvas, const GameObject& button);

// Whether a finger aiming at `button` lands on it: shown, on the canvas, and nothing in front of
// its centre takes the press (a dimmer, a pop-up, the advert card, a panel that closes first).
bool PressReaches(const GameObject& canvas, const GameObject& button);

// A tap on `button` as a finger gives it, for whoever names buttons instead of pointing (the
// simulator's scripts): down at its aim point through PressDownAt, then up again. Whatever lies in
// front there takes it; a hidden button is not tapped at all.
PressDown TapOn(GameObject& canvas, const GameObject& button);

}  // namespace tk
