#pragma once

#include <cstdint>

namespace tk {

// The player's progress, shared by every map.
struct PlayerData {
    int32_t level = 1;
    double currentXP = 0;
    double requiredXP = 0;

    template <class Visitor>
    void VisitFields(Visitor&& v) {
        v("level", level);
        v("currentXP", currentXP);
        v("requiredXP", requiredXP);
    }
};

}  // namespace tk
