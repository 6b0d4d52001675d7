#include "traffic/LaneSpace.h"

#include <array>

#include <glm/gtc/quaternion.hpp>

#include "engine/PoseTests.h"
#include "engine/Transform.h"

namespace tk {

glm::vec3 LaneSpace::ToLocal(const glm::vec3& world) const {
    if (!origin_) return world;
    // A chain with a turned or scaled level, or one too deep, takes the transforms' own way. In
    // the others each level only takes its position off, from the root down. The origin's pose
    // already knows whether its chain is turned or scaled, by the same tests of each level.
    if (!origin_->IsTranslationOnly()) return origin_->InverseTransformPoint(world);
    std::array<const Transform*, kMaxDepth> chain;
    std::size_t depth = 0;
    for (const Transform* t = origin_; t; t = t->parent()) {
        if (depth == kMaxDepth) return origin_->InverseTransformPoint(world);
        chain[depth++] = t;
    }
    glm::vec3 p = world;
    while (depth > 0) p = p - chain[--depth]->localPosition();
    return p;
}

std::optional<float> LaneSpace::MarkerOffsetX(const Transform& car, const Transform& marker) {
    if (marker.parent() != &car) return std::nullopt;
    const glm::vec3& local = marker.localPosition();
    const glm::quat& rotation = car.localRotation();
    const glm::vec3& scale = car.localScale();
    if (IsIdentity(rotation) && IsUnit(scale)) return local.x;
    // The car's rotation and scale as one matrix, built as its transform builds it.
    const glm::mat3 r = glm::mat3_cast(rotation);
    const glm::mat3 linear{r[0] * scale.x, r[1] * scale.y, r[2] * scale.z};
    return (linear * local).x;
}

}  // namespace tk
