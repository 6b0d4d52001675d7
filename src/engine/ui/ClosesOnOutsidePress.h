#pragma once

#include "engine/Component.h"

namespace tk {

// On a panel: a press anywhere outside the panel's rectangle while it is shown closes it (hides
// its object), and that press does nothing else, as a player expects of a panel laid over the
// game. Presses inside reach the panel's buttons as usual. The input layer acts on it.
class ClosesOnOutsidePress : public Component {};

}  // namespace tk
