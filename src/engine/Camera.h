#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace tk {

// The orthographic camera. Screen points are in the reference screen of 720 x 1280 units,
// origin at the bottom left, y up; z is the distance in front of the camera.
class Camera : public Component {
  public:
    static constexpr float kScreenWidth = 720.0f;
    static constexpr float kScreenHeight = 1280.0f;

    float orthographicSize = 10.0f;  // half the visible height, in world units

    float aspect() const { return kScreenWidth / kScreenHeight; }
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToCameraSpace(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tk
