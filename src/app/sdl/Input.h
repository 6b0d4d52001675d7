#pragma once

#include <glm/glm.hpp>

#include "engine/ui/PressTargets.h"
#include "render/Pointer.h"

union SDL_Event;

namespace tk {

class Button;
class GameObject;
class ScreenFit;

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
    InputResult Handle(const SDL_Event& event, const ScreenFit& box, GameObject& canvas,
                       bool panelTakesPointer, bool panelTakesKeys);

    // The button held down now, if any (let go with the finger, or when it is hidden).
    Button* held() const { return pointer_.held(); }

  private:
    Pointer pointer_;
};

}  // namespace tk
