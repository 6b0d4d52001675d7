#pragma once

#include "engine/Component.h"

namespace tk {

class Button;
class GameObject;

// The keyboard's focus on the interface: which button Enter would press, and the frame drawn
// around it. Focus moves only over the buttons a finger could press now (FocusableButtons); it is
// let go when its button is hidden or covered (a pop-up opened over it) and whenever a finger
// presses, so the frame never stands where a key would not reach. Offered as a world service, for
// the hosts that clear it on a press.
class FocusRing : public Component {
  public:
    GameObject* canvas = nullptr;  // whose buttons focus moves over
    GameObject* frame = nullptr;   // drawn around the focused button, shown only while one is
    float margin = 8.0f;           // reference units between the button and the frame

    // One step in reading order (Tab: forward, Shift+Tab: back), wrapping around.
    void Move(bool forward);
    void Clear();
    // The focused button, kept as long as a finger could still reach it, or null.
    Button* focused() const { return focused_; }

    void LateUpdate() override;

  private:
    // Drops a focus that can no longer be reached, and puts the frame around what remains.
    void Follow();

    Button* focused_ = nullptr;
};

}  // namespace tk
