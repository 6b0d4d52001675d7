#pragma once

namespace tk {

class Button;

// Told of the presses a button could not take, for whoever answers them beyond the shake drawn on
// the button (a sound, a buzz). Offered as a world service; none: only the shake.
class PressFeedback {
  public:
    virtual ~PressFeedback() = default;
    virtual void Refused(const Button& button) = 0;
};

}  // namespace tk
