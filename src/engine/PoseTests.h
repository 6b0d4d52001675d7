#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tk {

// How the transforms tell an untouched rotation and scale (a zero of either sign counts as zero).
// Most nodes of the scene (groups, lanes, markers) are neither rotated nor scaled; skipping the
// identity arithmetic makes the world poses of the cars several times cheaper, and whatever works
// out a point as a transform would must skip the same levels to get the same bits.
inline bool IsIdentity(const glm::quat& q) {
    return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
}
inline bool IsUnit(const glm::vec3& s) {
    return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f;
}

}  // namespace tk
