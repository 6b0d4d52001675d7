#pragma once

#include <string_view>

#include <glm/glm.hpp>

namespace tk {

class Button;
class GameObject;
class ScreenFit;

// The button a key stands for (space: the tap button), in the window and in the browser.
inline constexpr std::string_view kSpaceButtonName = "clickerButton";

// One finger (or the mouse, or the space key) on the interface, whatever window system reports it:
// coming down presses what lies under it and holds that button until it lifts. A second finger is
// not a second pointer: a new press lets the held button go first.
class Pointer {
  public:
    // Down at `pixel`, in output pixels of the frame. True when a button was pressed; a press
    // beyond the window lands on nothing.
    bool Down(GameObject& canvas, const ScreenFit& box, glm::vec2 pixel);
    // The space key stands for the button called `buttonName` (one press per stroke, like a finger).
    bool KeyDown(GameObject& canvas, std::string_view buttonName);
    void Up();

    // The button held down now, if any.
    Button* held() const { return held_; }

  private:
    Button* held_ = nullptr;
};

}  // namespace tk
