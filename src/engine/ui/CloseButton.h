#pragma once

#include "engine/Component.h"

namespace tk {

// On the button that puts its pop-up or panel away (its close, collect or continue button): the
// Escape key presses it while a finger could (PressEscape).
class CloseButton : public Component {};

}  // namespace tk
