/*
 * Fills tables of sines and cosines once, for quarter arcs and for whole turns. The constructor
 * adds segment counts in ascending order, so both look-ups find a count at index segments -
 * kMinSegments.
 */
#include "render/UnitCircle.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace tk {

UnitCircle::UnitCircle() {
    for (int segments = kMinSegments; segments <= kMaxSegments; ++segments) {
        std::vector<glm::vec2>& corners = corners_.emplace_back();
        for (int corner = 0; corner < 4; ++corner) {
            const float start = glm::half_pi<float>() * static_cast<float>(corner - 1);
            // The end is included, so 3 segments give 4 directions per corner and 16 in all.
            for (int s = 0; s <= segments; ++s) {
                const float a =
                    start + glm::half_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
                corners.emplace_back(std::cos(a), std::sin(a));
            }
        }
        std::vector<glm::vec2>& turn = turns_.emplace_back();
        const int steps = 4 * segments;
        // The end is left out, as it would repeat angle 0.
        for (int s = 0; s < steps; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(steps);
            turn.emplace_back(std::cos(a), std::sin(a));
        }
    }
}

const UnitCircle& UnitCircle::Get() {
    static const UnitCircle circle;
    return circle;
}

const glm::vec2* UnitCircle::Corners(int segments) const {
    // A count of 30 gets the table for 24, so whoever walks the points must clamp its count too.
    return corners_[static_cast<std::size_t>(std::clamp(segments, kMinSegments, kMaxSegments) - kMinSegments)]
        .data();
}

const glm::vec2* UnitCircle::Turn(int segments) const {
    return turns_[static_cast<std::size_t>(std::clamp(segments, kMinSegments, kMaxSegments) - kMinSegments)]
        .data();
}

}  // namespace tk
