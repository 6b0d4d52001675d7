#pragma once

namespace tk {

// The device's vibration, where the host has one (a phone's browser). Offered as a world service;
// none: the game never buzzes, and offers no switch for it.
class Haptics {
  public:
    virtual ~Haptics() = default;

    // Whether a buzz would be felt at all: the browser can vibrate, and the device is one held in a hand.
    virtual bool Available() const = 0;
    virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace tk
