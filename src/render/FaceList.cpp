#include "render/FaceList.h"

#include <algorithm>
#include <cmath>

#include "render/EdgeOffsets.h"

namespace tk {

namespace {

// Light from the upper left of the screen and a little from the viewer, in camera space
// (x right, y up, z away from the viewer): tops come out in their own colour, the side toward
// the light a shade darker, the rest darker still.
const glm::vec3 kLight = glm::normalize(glm::vec3(-0.55f, 0.75f, -0.35f));
constexpr float kAmbient = 0.62f;
constexpr float kDiffuse = 0.45f;
constexpr float kFill = 0.1f;

static_assert(UnitShape::kMaxFaceSize <= EdgeOffsets::kMaxSmall);

}  // namespace

void FaceList::Begin(float ax, float bx, float ay, float by) {
    ax_ = ax;
    bx_ = bx;
    ay_ = ay;
    by_ = by;
    pointCount_ = 0;
    candidates_.clear();
    tints_.clear();
    faces_.clear();
    order_.Clear();
}

// A glow brightens and lifts every channel; all that depends on the face is its shade.
FaceList::Tint::Tint(Color c, float glow) : color(c) {
    glow = std::clamp(glow, 0.0f, 2.0f);
    gain = 1.0f + glow * 0.5f;
    lift = glow * 0.25f;
    alpha = ToRgba8(c).a;
}

void FaceList::AddShape(const glm::mat4& m, const UnitShape& shape, Color color, float glow) {
    const std::size_t cornerCount = std::min(shape.corners.size(), corners_.size());
    for (std::size_t i = 0; i < cornerCount; ++i) {
        const glm::vec3 c = glm::vec3(m * glm::vec4(shape.corners[i], 1.0f));
        corners_[i] = c;
        cornerPixels_[i] = {c.x * ax_ + bx_, c.y * ay_ + by_};
    }
    if (points_.size() < pointCount_ + shape.faceCorners.size())
        points_.resize(std::max(2 * points_.size(), pointCount_ + shape.faceCorners.size()));
    const auto tint = static_cast<uint32_t>(tints_.size());
    tints_.emplace_back(color, glow);

    const uint8_t* face = shape.faceCorners.data();
    for (const uint8_t count : shape.faceSizes) {
        const glm::vec3& a = corners_[face[0]];
        const glm::vec3 u = corners_[face[1]] - a;
        const glm::vec3 v = corners_[face[2]] - a;
        // The camera looks along +z: a face toward the viewer has a normal with negative z. More
        // than half of all faces are turned away, and the sign of that one component tells.
        if (shape.twoSided || u.x * v.y - v.x * u.y < 0.0f) {
            // A face's sort key is its farthest corner (see WorldRenderer).
            float key = -1e30f;
            glm::vec2* points = &points_[pointCount_];
            for (int i = 0; i < count; ++i) {
                key = std::max(key, corners_[face[i]].z);
                points[i] = cornerPixels_[face[i]];
            }
            candidates_.push_back(
                {glm::cross(u, v), key, static_cast<uint32_t>(pointCount_), count, shape.twoSided, tint});
            pointCount_ += count;
        }
        face += count;
    }
}

// The rest of a face's work, done for all faces in one loop after the shapes: the square roots and
// divisions of one face wait on each other, and a loop of nothing else lets the processor overlap
// those of the next faces.
void FaceList::LightAndGrow() {
    faces_.clear();
    order_.Clear();
    vertexCount_ = 0;
    for (const Candidate& c : candidates_) {
        glm::vec3 normal = c.normal;
        const float length = glm::length(normal);
        if (!(length > 1e-9f)) continue;
        normal /= length;
        if (normal.z >= -1e-5f) {
            if (!c.twoSided) continue;
            normal = -normal;
        }
        const float shade = kAmbient + kDiffuse * std::max(0.0f, glm::dot(normal, kLight)) +
                            kFill * std::max(0.0f, -normal.z);
        // Rasterisers leave hairline gaps between polygons that share an edge (the ground shows
        // through between two lanes' roads). Pushing every edge out by half a pixel closes them;
        // the overlap is painted over by whichever face is nearer, as it should be.
        glm::vec2* points = &points_[c.first];
        std::array<glm::vec2, EdgeOffsets::kMaxSmall> offsets;
        const bool grown = c.count == 4 ? EdgeOffsets::OfQuad(points, 1e-4f, 3.0f, offsets.data())
                                        : EdgeOffsets::OfSmall(points, c.count, 1e-4f, 3.0f, offsets.data());
        if (grown)
            for (int i = 0; i < c.count; ++i) points[i] += offsets[static_cast<std::size_t>(i)] * 0.5f;
        faces_.push_back({c.first, c.count, tints_[c.tint].Lit(std::min(shade, 1.05f))});
        order_.Add(c.key);
        vertexCount_ += c.count;
    }
}

void FaceList::WriteTo(DrawList& out) {
    LightAndGrow();
    order_.Sort();
    // Each face a fan: n corners, n - 2 triangles.
    DrawList::Room room = out.Append(vertexCount_, 3 * (vertexCount_ - 2 * faces_.size()));
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const Face& face = faces_[order_.face(i)];
        const glm::vec2* point = &points_[face.first];
        const uint32_t first = room.firstVertex;
        if (face.count == 4) {  // nearly all of them: straight-line code
            for (uint32_t k = 0; k < 4; ++k) room.vertices[k] = {point[k], face.color, {0.0f, 0.0f}};
            const uint32_t quad[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
            std::copy(quad, quad + 6, room.indices);
            room.indices += 6;
        } else {
            for (uint32_t k = 0; k < face.count; ++k) room.vertices[k] = {point[k], face.color, {0.0f, 0.0f}};
            for (uint32_t k = 1; k + 1 < face.count; ++k) {
                room.indices[0] = first;
                room.indices[1] = first + k;
                room.indices[2] = first + k + 1;
                room.indices += 3;
            }
        }
        room.vertices += face.count;
        room.firstVertex += face.count;
    }
}

}  // namespace tk
