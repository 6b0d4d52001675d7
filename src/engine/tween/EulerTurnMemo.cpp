/*
 * Answers repeated Euler angles from a small ring of entries, running QuatFromEuler only on a
 * miss.
 */
#include "engine/tween/EulerTurnMemo.h"

#include "engine/StdCompat.h"
#include "engine/Transform.h"

namespace tk {

glm::quat EulerTurnMemo::Turn(const glm::vec3& degrees) {
    const Key key{bit_cast<uint32_t>(degrees.x), bit_cast<uint32_t>(degrees.y),
                  bit_cast<uint32_t>(degrees.z)};
    for (const Entry& e : entries_)
        if (e.used && e.key == key) return e.turn;
    // The oldest entry goes.
    Entry& e = entries_[next_];
    // Hits don't move next_, so age counts from insertion, not last use; 3 wraps to 0.
    next_ = (next_ + 1) % kEntries;
    e = {key, QuatFromEuler(degrees), true};
    return e.turn;
}

}  // namespace tk
