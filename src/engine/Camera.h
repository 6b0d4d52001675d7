#pragma once

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ScreenShape.h"

namespace tk {

// The orthographic camera. Screen points are in interface units of the screen the game is shown
// on (720 × 1280 unless the host says otherwise), origin at the bottom left, y up; z is the
// distance in front of the camera.
class Camera : public Component {
  public:
    // The screen shape the world was framed for.
    static constexpr float kScreenWidth = ScreenShape::kReference.x;
    static constexpr float kScreenHeight = ScreenShape::kReference.y;

    // Half the visible height, in world units, on a screen of the reference shape. A taller screen
    // shows the same width and more height, a wider one the same height and more width: the
    // framing never loses what it was chosen to show.
    float orthographicSize = 10.0f;
    glm::vec2 screenSize = ScreenShape::kReference;  // in interface units
    glm::vec4 safeInsets{0.0f};  // what the screen's notches take: left, bottom, right, top
    // What the camera shows where nothing is drawn, so that a screen taller or wider than the
    // world reads as more of the ground, not as a hole.
    Color background{0, 0, 0, 1};

    float aspect() const { return screenSize.x / screenSize.y; }
    // Half the visible width and height, in world units.
    glm::vec2 HalfExtent() const { return HalfExtentFor(orthographicSize, screenSize); }
    static glm::vec2 HalfExtentFor(float orthographicSize, glm::vec2 screenSize);
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToCameraSpace(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tk
