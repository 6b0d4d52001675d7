#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "render/DepthOrder.h"
#include "render/DrawList.h"
#include "render/UnitShapes.h"

namespace tk {

// The world's faces for one frame: each shape's faces that turn toward the viewer, flat-shaded and
// projected to window pixels, then handed to a draw list farthest first.
//
// A busy map has some 20,000 candidate faces a frame, so the work per face is kept small: a shape's
// corners are moved and projected once for all its faces, a face turned away is dropped on the
// sign of its normal before anything else is computed, the faces kept are lit and grown together
// in one loop once all shapes are in, and buffers keep their capacity from frame to frame.
class FaceList {
  public:
    // Camera space to window pixels: x * ax + bx, y * ay + by.
    void Begin(float ax, float bx, float ay, float by);
    void AddShape(const glm::mat4& toCamera, const UnitShape& shape, Color color, float glow);
    // Lights and sorts the faces and appends them to `out`, farthest first.
    void WriteTo(DrawList& out);
    // Faces written by the last WriteTo.
    int size() const { return static_cast<int>(faces_.size()); }

  private:
    struct Face {
        uint32_t first;  // into points_
        uint32_t count;
        Rgba8 color;
    };

    // A shape's colour under a shade of light, the parts that are the same for all its faces ahead.
    struct Tint {
        Tint(Color color, float glow);
        Rgba8 Lit(float shade) const {
            const float g = shade * gain;
            const Rgba8 rgb = ToRgba8({color.r * g + lift, color.g * g + lift, color.b * g + lift, 0.0f});
            return {rgb.r, rgb.g, rgb.b, alpha};
        }

        Color color;
        float gain, lift;
        uint8_t alpha;
    };

    // A face that may turn toward the viewer (its sign said so), waiting for its light and growth.
    struct Candidate {
        glm::vec3 normal;  // not normalised
        float key;         // camera-space depth of the farthest corner
        uint32_t first;    // into points_
        uint8_t count;
        bool twoSided;
        uint32_t tint;  // into tints_
    };

    void LightAndGrow();

    float ax_ = 1, bx_ = 0, ay_ = 1, by_ = 0;
    // The shape being added, in camera space and in pixels.
    std::array<glm::vec3, UnitShape::kMaxCorners> corners_{};
    std::array<glm::vec2, UnitShape::kMaxCorners> cornerPixels_{};
    // Every face's corners in pixels, one face after the other; grown ahead, so that a face writes
    // its corners without a check per corner.
    std::vector<glm::vec2> points_;
    std::size_t pointCount_ = 0;
    std::vector<Tint> tints_;
    std::vector<Candidate> candidates_;
    std::vector<Face> faces_;
    std::size_t vertexCount_ = 0;
    DepthOrder order_;
};

}  // namespace tk
