/*
 * Converts points between world and screen through camera space, with both directions sharing the
 * same half extents so that they undo each other, and keeps the world's main camera slot.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace tk {

glm::vec3 Camera::WorldToCameraSpace(const glm::vec3& world) const {
    return glm::inverse(transform().rotation()) * (world - transform().position());
}

glm::vec2 Camera::HalfExtentFor(float orthographicSize, glm::vec2 screenSize) {
    constexpr float kReferenceAspect = kScreenWidth / kScreenHeight;
    const float a =
        screenSize.y > 0.0f && screenSize.x > 0.0f ? screenSize.x / screenSize.y : kReferenceAspect;
    // Narrower than the reference: width is held and height grows. At size 10, a 720 × 1440 screen
    // gives 5.625 by 11.25.
    if (a < kReferenceAspect) {
        const float halfWidth = orthographicSize * kReferenceAspect;
        return {halfWidth, halfWidth / a};
    }
    return {orthographicSize * a, orthographicSize};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 c = WorldToCameraSpace(world);
    const glm::vec2 half = HalfExtent();
    return {(c.x / half.x + 1.0f) * 0.5f * screenSize.x, (c.y / half.y + 1.0f) * 0.5f * screenSize.y, c.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 half = HalfExtent();
    const glm::vec3 c{(screen.x / screenSize.x * 2.0f - 1.0f) * half.x,
                      (screen.y / screenSize.y * 2.0f - 1.0f) * half.y, screen.z};
    return transform().position() + transform().rotation() * c;
}

void Camera::OnEnable() {
    // The first camera enabled keeps the slot; later ones don't displace it.
    if (!world().mainCamera) world().mainCamera = this;
}

void Camera::OnDisable() {
    // Disabling another camera must not clear the slot.
    if (world().mainCamera == this) world().mainCamera = nullptr;
}

}  // namespace tk
