#pragma once

#include <cstddef>
#include <optional>

#include <glm/glm.hpp>

#include "engine/Transform.h"

namespace tk {

// The space of a lane's spawn point, under which the lane's cars hang. A lane at the top levels
// takes in a car and stops one at its gate several times a second, and each of those asked a
// transform to carry a point through every level above the spawn point, one call a level. The
// answers here are worked out by the transforms' own arithmetic, in the same order, so that they
// come out to the same bits; each has a plain counterpart on Transform, and the tests ask both:
//   ToLocal(world)                 origin->InverseTransformPoint(world)
//   MarkerX(carLocal, offset)      the marker's PeekPosition().x, for a car under the origin
class LaneSpace {
  public:
    // Deeper chains are left to the transforms.
    static constexpr std::size_t kMaxDepth = 16;

    // `origin`: the spawn point, or null for a lane whose cars hang under nothing.
    explicit LaneSpace(const Transform* origin) : origin_(origin) {}

    // Where a point of the world lies under the origin (the world itself without one).
    glm::vec3 ToLocal(const glm::vec3& world) const;

    // How far along the lane's x a marker of a car stands from the car's origin, in a space that
    // is neither turned nor scaled: the car's own turn and scale applied to the marker's position,
    // as the car's transform applies them. Empty for a marker that is not a child of the car (the
    // car itself included): the lane peeks at those. A car never turns on the road and its markers
    // stay put, so a lane works this out once a car.
    static std::optional<float> MarkerOffsetX(const Transform& car, const Transform& marker);

    // The world x of a car's marker, given the car's local position under the origin and the
    // marker's offset. Only for an origin neither turned nor scaled up its chain (IsTranslationOnly).
    // Inline: the lane asks for its toll car's nose every frame.
    float MarkerX(const glm::vec3& carLocal, float offsetX) const {
        const float carX = origin_ ? origin_->position().x + carLocal.x : carLocal.x;
        return carX + offsetX;
    }

  private:
    const Transform* origin_ = nullptr;
};

}  // namespace tk
