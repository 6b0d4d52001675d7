#pragma once

#include <string_view>

#include <glm/glm.hpp>

union SDL_Event;

namespace tk {

class GameObject;
class Letterbox;

// The object a press at `referencePoint` (reference screen, y up) lands on: walking the interface
// in reverse drawing order, the first shown object whose rectangle holds the point and that carries
// a Button, or an Image that catches presses (a dimmer behind a pop-up). Null when none does.
GameObject* FindPressTarget(GameObject& canvas, glm::vec2 referencePoint);

// A tap at a point: presses the button it lands on if that button can be pressed. True when a
// button was pressed; a tap on an unusable or covered button does nothing.
bool PressAt(GameObject& canvas, glm::vec2 referencePoint);

class Button;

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

// The button a key stands for (space: the tap button).
inline constexpr std::string_view kSpaceButtonName = "clickerButton";

struct InputResult {
    bool pressed = false;           // a button was pressed
    bool toggleDebugPanel = false;  // F1
    bool closeDebugPanel = false;   // Escape
};

// Turns window events into presses. A finger counts from its own event; the mouse event SDL makes
// up for the same touch is ignored, or one tap would press twice.
class Input {
  public:
    // `panelTakesPointer` / `panelTakesKeys`: the debug panel has the pointer or the keyboard,
    // so the game must not see them.
    InputResult Handle(const SDL_Event& event, const Letterbox& box, GameObject& canvas,
                       bool panelTakesPointer, bool panelTakesKeys);

    // The button held down now, if any (let go with the finger, or when it is hidden).
    Button* held() const { return held_; }

  private:
    bool PressAtPixel(GameObject& canvas, const Letterbox& box, glm::vec2 pixel);
    void Release();

    Button* held_ = nullptr;
};

}  // namespace tk
