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
    bool closeDebugPanel = false;   // Escape while the panel is shown
};

// Turns window events into presses. A finger counts from its own event; the mouse event SDL makes
// up for the same touch is ignored, or one tap would press twice. The game's keys go to its key
// handler (Tab, Enter, space, Escape, the digits), F1 to the debug panel.
class Input {
  public:
    // `panelTakesPointer` / `panelTakesKeys`: the debug panel has the pointer or the keyboard,
    // so the game must not see them. `panelShown`: Escape closes the panel, not the game's pop-up.
    InputResult Handle(const SDL_Event& event, const ScreenFit& box, GameObject& canvas,
                       bool panelTakesPointer, bool panelTakesKeys, bool panelShown);

    // The button held down now, if any (let go with the finger, or when it is hidden).
    Button* held() const { return pointer_.held(); }

  private:
    Pointer pointer_;
};

}  // namespace tk
