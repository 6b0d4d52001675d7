#pragma once

#include <glm/glm.hpp>

#include "engine/ui/KeyPress.h"

namespace tk {

class Button;
class GameObject;
class ScreenFit;

// One finger (or the mouse, or a key) on the interface, whatever window system reports it: coming
// down presses what lies under it and holds that button until it lifts. A second finger is not a
// second pointer: a new press lets the held button go first.
class Pointer {
  public:
    // Down at `pixel`, in output pixels of the frame. True when a button was pressed; a press
    // beyond the window lands on nothing. The keyboard's focus ring goes away.
    bool Down(GameObject& canvas, const ScreenFit& box, glm::vec2 pixel);
    // A key stroke, handed to the game's key handler; the button it presses is held until Up, as
    // under a finger (one press per stroke: the caller drops the key's repeats).
    bool KeyDown(GameObject& canvas, const KeyPress& press);
    void Up();

    // The button held down now, if any.
    Button* held() const { return held_; }

  private:
    Button* held_ = nullptr;
};

}  // namespace tk
