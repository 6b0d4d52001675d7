#pragma once

#include <glm/glm.hpp>

namespace tk {

// The screen the game is shown on, in interface units. The interface is laid out on a screen at
// least 720 units wide and 1280 high (the shape it was drawn for); a screen of another shape is
// that much taller or wider, never smaller, and the host picks the unit's size from the screen's
// physical size, so that a label of a given size reads the same on a desktop and on a phone.
struct ScreenShape {
    static constexpr glm::vec2 kReference{720.0f, 1280.0f};

    glm::vec2 size = kReference;
    // What the screen's notches and rounded corners leave free: left, bottom, right, top, in units.
    glm::vec4 safeInsets{0.0f};
    // CSS pixels (points on a desktop) one unit takes on the player's screen, and device pixels.
    float pointsPerUnit = 1.0f;
    float pixelsPerUnit = 1.0f;

    glm::ivec2 Pixels() const { return glm::ivec2(glm::round(size * pixelsPerUnit)); }

    // Units for a screen of `points` (CSS pixels or window points): as large as 1 point a unit,
    // smaller only as far as the reference shape has to fit.
    static float PointsPerUnitFor(glm::vec2 points) {
        const float fit = glm::min(points.x / kReference.x, points.y / kReference.y);
        return fit > 1.0f ? 1.0f : (fit > 1e-3f ? fit : 1e-3f);
    }
    static ScreenShape ForPoints(glm::vec2 points, float pixelsPerPoint = 1.0f,
                                 glm::vec4 safeInsetPoints = glm::vec4(0.0f)) {
        ScreenShape shape;
        shape.pointsPerUnit = PointsPerUnitFor(points);
        shape.pixelsPerUnit = shape.pointsPerUnit * pixelsPerPoint;
        shape.size = glm::max(points / shape.pointsPerUnit, glm::vec2(1.0f));
        shape.safeInsets = safeInsetPoints / shape.pointsPerUnit;
        return shape;
    }
    bool operator==(const ScreenShape&) const = default;
};

}  // namespace tk
