/*
 * Maps points between the world and the reference screen by way of camera space, and claims or
 * gives up the world's main camera slot.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace tk {

glm::vec3 Camera::WorldToCameraSpace(const glm::vec3& world) const {
    // The offset is taken before the rotation is undone; the camera's scale plays no part.
    return glm::inverse(transform().rotation()) * (world - transform().position());
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 c = WorldToCameraSpace(world);
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    // With size 10, halfWidth is 5.625, so c.x = 5.625 gives 720 and c.x = 0 gives 360.
    return {(c.x / halfWidth + 1.0f) * 0.5f * kScreenWidth, (c.y / halfHeight + 1.0f) * 0.5f * kScreenHeight,
            c.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    const glm::vec3 c{(screen.x / kScreenWidth * 2.0f - 1.0f) * halfWidth,
                      (screen.y / kScreenHeight * 2.0f - 1.0f) * halfHeight, screen.z};
    return transform().position() + transform().rotation() * c;
}

void Camera::OnEnable() {
    // A camera enabled while the slot is taken leaves it alone.
    if (!world().mainCamera) world().mainCamera = this;
}

void Camera::OnDisable() {
    if (world().mainCamera == this) world().mainCamera = nullptr;
}

}  // namespace tk
