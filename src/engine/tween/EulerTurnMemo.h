#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tk {

// The orientations of the last few Euler targets the tweens were given, each as QuatFromEuler made
// it: a gate arm turns to the same two angles car after car, and three sines and cosines a turn
// add up. Kept by the exact bits of the angles, so a hit is the very quaternion a fresh conversion
// would give (0 and -0 are told apart; a NaN matches its own bits only).
class EulerTurnMemo {
  public:
    // QuatFromEuler(degrees), to the bit.
    glm::quat Turn(const glm::vec3& degrees);

  private:
    struct Key {
        uint32_t x, y, z;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Entry {
        Key key{};
        glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
        bool used = false;
    };
    static constexpr std::size_t kEntries = 4;
    Entry entries_[kEntries];
    std::size_t next_ = 0;
};

}  // namespace tk
