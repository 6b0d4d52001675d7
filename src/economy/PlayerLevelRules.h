#pragma once

#include <cstdint>

namespace tk {

// The experience rules of the player level that do not depend on any running component.
struct PlayerLevelRules {
    // Experience needed to fill the bar at this level: base × 1.4^(level + 1) in single precision, widened.
    // The base jumps at levels 3 and 6 (100, 500, 1000), so the requirement leaps there.
    static double CalculateRequiredXp(int32_t level);
};

}  // namespace tk
