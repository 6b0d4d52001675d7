#pragma once

#include "platform/Haptics.h"

namespace tk {

// The page's vibration: navigator.vibrate, where the browser has it and the device is a touch
// screen (a desktop browser may offer the call and have nothing to shake).
class PageHaptics final : public Haptics {
  public:
    PageHaptics();

    bool Available() const override { return available_; }
    void Vibrate(int milliseconds) override;

  private:
    bool available_ = false;
};

// Whether the player asked the system for less motion (the page's prefers-reduced-motion).
bool PagePrefersReducedMotion();

}  // namespace tk
