#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace tk {

// A unit shape the world renderer draws (centred on the object, inside the cube from -0.5 to 0.5):
// its corners and its faces, each face a run of corner indices winding outward.
struct UnitShape {
    std::vector<glm::vec3> corners;
    std::vector<uint8_t> faceSizes;
    std::vector<uint8_t> faceCorners;  // every face's corners, one face after the other
    bool twoSided = false;             // flat shapes are seen from above and below alike

    static constexpr int kMaxCorners = 24;
    static constexpr int kMaxFaceSize = 16;  // faces have 3, 4, 12 or 16 corners
};

// Built once: every frame draws thousands of these, and their corners never change.
struct UnitShapes {
    UnitShape box;
    UnitShape wedge;        // a ridge roof: its ridge along local z, on top
    UnitShape cylinder[3];  // 12 sides around local x, y or z
    UnitShape quad;         // a flat square in the x-z plane
    UnitShape disc;         // a flat 16-gon in the x-z plane

    static const UnitShapes& Get();
};

}  // namespace tk
