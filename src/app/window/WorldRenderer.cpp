/*
 * Turns the meshes, sprites and particle bursts of a world into flat-coloured polygons in window
 * pixels. Draw sets up the camera mapping, Visit walks the object tree, and AddFace shades each
 * face and stores it in `faces_` with its corners in `points_`. There is no depth test: Draw sorts
 * the faces from far to near and writes them in that order, with the bursts on top of them all.
 * The mapping fields and lists belong to the current Draw call, so the other methods rely on Draw
 * having set them.
 */
#include "app/window/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/window/Letterbox.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace tk {

namespace {

// Light from the upper left of the screen and a little from the viewer, in camera space
// (x right, y up, z away from the viewer): tops come out in their own colour, the side toward
// the light a shade darker, the rest darker still.
const glm::vec3 kLight = glm::normalize(glm::vec3(-0.55f, 0.75f, -0.35f));
constexpr float kAmbient = 0.62f;
constexpr float kDiffuse = 0.45f;
constexpr float kFill = 0.1f;

constexpr int kCylinderSides = 12;
constexpr int kDiscSides = 16;

// Only the first `count` corners are read; triangles fill the fourth place with an unused 0.
struct FaceDef {
    uint8_t count;
    std::array<uint8_t, 4> corners;
};

// Corner i of the unit cube: x from bit 0, y from bit 1, z from bit 2. Faces wind outward.
constexpr std::array<FaceDef, 6> kBoxFaces{{{4, {1, 3, 7, 5}},
                                            {4, {0, 4, 6, 2}},
                                            {4, {2, 6, 7, 3}},
                                            {4, {0, 1, 5, 4}},
                                            {4, {4, 5, 7, 6}},
                                            {4, {0, 2, 3, 1}}}};

// A prism with its ridge on top, running along z: corners 0 to 2 are the triangle at z = -0.5, and
// 3 to 5 the same triangle at z = 0.5.
constexpr std::array<glm::vec3, 6> kWedgeCorners{{{-0.5f, -0.5f, -0.5f},
                                                  {0.5f, -0.5f, -0.5f},
                                                  {0.0f, 0.5f, -0.5f},
                                                  {-0.5f, -0.5f, 0.5f},
                                                  {0.5f, -0.5f, 0.5f},
                                                  {0.0f, 0.5f, 0.5f}}};
constexpr std::array<FaceDef, 5> kWedgeFaces{
    {{3, {0, 2, 1, 0}}, {3, {3, 4, 5, 0}}, {4, {0, 1, 4, 3}}, {4, {0, 3, 5, 2}}, {4, {1, 2, 5, 4}}}};

constexpr std::array<glm::vec3, 4> kQuadCorners{
    {{-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}}};

// Visit casts MeshShape straight to int for EmitMesh, so the two orders have to agree. A value
// beyond the first three is drawn as a quad.
enum ShapeIndex { kBox, kWedge, kCylinder, kQuad };

// Glow both multiplies and lifts the colour, so even black brightens. With shade 0.8 and glow 1
// the gain is 1.2 and the lift 0.25: a channel of 0.5 becomes 0.85. Alpha is left alone.
Rgba8 Lit(Color c, float shade, float glow) {
    glow = std::clamp(glow, 0.0f, 2.0f);
    const float gain = shade * (1.0f + glow * 0.5f);
    const float lift = glow * 0.25f;
    return ToRgba8({c.r * gain + lift, c.g * gain + lift, c.b * gain + lift, c.a});
}

// 0 = x, 1 = y, 2 = z: the axis whose length stands out most from the other two.
int CylinderAxis(const glm::mat4& m) {
    const glm::vec3 len{glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
    // Axis y is the answer when all lengths are equal or no two of them match. Lengths (2, 0.5,
    // 0.5) give axis 0: the other two match and it differs from them by 1.5.
    int best = 1;
    float bestOdd = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float mine = len[axis];
        const float a = len[(axis + 1) % 3];
        const float b = len[(axis + 2) % 3];
        if (std::abs(a - b) > 1e-3f * std::max(a, b)) continue;  // the other two must match
        const float odd = std::abs(mine - a);
        if (odd > bestOdd + 1e-6f) {
            bestOdd = odd;
            best = axis;
        }
    }
    return best;
}

// A point of the cylinder around axis y, moved onto `axis` by a cyclic swap of coordinates
// (a rotation, so the faces keep winding outward).
glm::vec3 OnAxis(glm::vec3 p, int axis) {
    if (axis == 0) return {p.y, p.z, p.x};
    if (axis == 2) return {p.z, p.x, p.y};
    return p;
}

// Rasterisers leave hairline gaps between polygons that share an edge (the ground shows through
// between two lanes' roads). Pushing every edge out by half a pixel closes them; the overlap is
// painted over by whichever face is nearer, as it should be.
void GrowByHalfAPixel(glm::vec2* p, int n) {
    constexpr float kGrow = 0.5f;
    float area = 0;
    // Twice the signed area; its sign tells which way the points wind on screen, and so which side
    // of an edge is outside.
    for (int i = 0; i < n; ++i) area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    // A polygon seen edge-on has no usable inside or outside and is left as it is.
    if (std::abs(area) < 1e-4f) return;
    const float outward = area > 0 ? 1.0f : -1.0f;
    // Room for 16 points, just enough for a disc. Points past that would stay where they are, so a
    // larger kDiscSides needs a larger array here.
    std::array<glm::vec2, 16> moved{};
    for (int i = 0; i < n && i < 16; ++i) {
        auto edgeNormal = [outward](glm::vec2 a, glm::vec2 b) {
            const glm::vec2 d = b - a;
            const float len = glm::length(d);
            return len < 1e-6f ? glm::vec2(0.0f) : glm::vec2(d.y, -d.x) * (outward / len);
        };
        // At a right-angled corner the edge normals (-1, 0) and (0, -1) add up to (-1, -1),
        // squared length 2, factor 1. The corner moves by (-0.5, -0.5), which shifts both edges
        // out by exactly half a pixel.
        glm::vec2 normal = edgeNormal(p[(i + n - 1) % n], p[i]) + edgeNormal(p[i], p[(i + 1) % n]);
        const float len2 = glm::dot(normal, normal);
        // The mitre of two unit normals, capped so that needle-thin corners do not shoot out.
        if (len2 > 1e-6f) normal *= std::min(2.0f / len2, 3.0f);
        // Kept apart from `p`, because the next corner's normal still needs this corner's old
        // position.
        moved[static_cast<std::size_t>(i)] = p[i] + normal * kGrow;
    }
    for (int i = 0; i < n && i < 16; ++i) p[i] = moved[static_cast<std::size_t>(i)];
}

// Scatters the bits so that neighbouring inputs give unlike results. It has no state: the same
// seed gives the same sparks in every frame.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace

// The statistics and lists are cleared before the camera check, so a world without an active
// camera draws nothing and leaves no leftovers from the last frame.
void WorldRenderer::Draw(const World& world, const Letterbox& box, DrawList& out, const GameObject* skip) {
    stats_ = {};
    points_.clear();
    faces_.clear();
    bursts_.clear();
    const Camera* camera = world.mainCamera;
    if (!camera || !camera->isActiveAndEnabled()) return;

    const Transform& eye = camera->transform();
    // Moves the world by the camera's position first and then undoes its rotation; the camera's
    // scale plays no part.
    view_ = glm::mat4_cast(glm::inverse(eye.rotation())) * glm::translate(glm::mat4(1.0f), -eye.position());
    // The lower limit keeps the divisions below finite when the camera size is zero.
    halfHeight_ = std::max(1e-4f, camera->orthographicSize);
    halfWidth_ = halfHeight_ * camera->aspect();
    // Camera space straight to window pixels: reference screen, then the letterbox.
    const float halfW = Camera::kScreenWidth * 0.5f;
    const float halfH = Camera::kScreenHeight * 0.5f;
    // The y factor is negative because pixels count downwards. With scale 1, no offset and a half
    // height of 5 it is -640 / 5 = -128 around a middle of 640, so camera y = 5 lands on pixel 0
    // and y = -5 on pixel 1280.
    ax_ = box.scale() * halfW / halfWidth_;
    bx_ = box.offset().x + box.scale() * halfW;
    ay_ = -box.scale() * halfH / halfHeight_;
    by_ = box.offset().y + box.scale() * halfH;
    // Pixels per reference unit, not per world unit: bursts keep their screen size when the camera
    // zooms.
    pixelsPerUnit_ = box.scale();
    skip_ = skip;

    for (const auto& object : world.objects()) {
        // Only roots start a walk, since Visit reaches the children itself; otherwise they would
        // be drawn more than once and without their parent's matrix.
        if (object->parent() == nullptr) Visit(*object, glm::mat4(1.0f));
    }

    // The key is the depth of a face's farthest corner, larger meaning farther. std::sort does not
    // keep equal elements in place, so ties fall back to the order of emission, which stops faces
    // of equal depth from swapping between frames.
    std::sort(faces_.begin(), faces_.end(), [](const Face& a, const Face& b) {
        if (a.key != b.key) return a.key > b.key;
        return a.order < b.order;
    });
    for (const Face& face : faces_) {
        const uint32_t base = out.AddVertex(points_[face.first], face.color);
        for (uint32_t i = 1; i < face.count; ++i) out.AddVertex(points_[face.first + i], face.color);
        // A fan around the first corner: four corners give triangles 0-1-2 and 0-2-3. This holds
        // only for convex faces.
        for (uint32_t i = 1; i + 1 < face.count; ++i) out.AddTriangleIndices(base, base + i, base + i + 1);
    }
    stats_.faces = static_cast<int>(faces_.size());
    DrawBursts(out);
}

void WorldRenderer::Visit(const GameObject& object, const glm::mat4& parentWorld) {
    // Returning here leaves out the children too, as they are visited only at the end.
    if (!object.activeSelf() || &object == skip_) return;
    const glm::mat4 worldMatrix = parentWorld * object.transform.LocalMatrix();
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
            if (!mesh->visible || mesh->material.color.a <= 0.0f) continue;
            ++stats_.objects;
            const glm::mat4 toCamera = view_ * worldMatrix;
            // Culled objects are already counted in `objects`, so the number drawn is the
            // difference of the two.
            if (!OnScreen(toCamera)) {
                ++stats_.culled;
                continue;
            }
            const int shape = static_cast<int>(mesh->shape);
            EmitMesh(toCamera, shape, mesh->material.color, mesh->glow, mesh->shape == MeshShape::Quad);
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
            if (sprite->color.a <= 0.0f) continue;
            ++stats_.objects;
            const glm::mat4 toCamera = view_ * worldMatrix;
            if (!OnScreen(toCamera)) {
                ++stats_.culled;
                continue;
            }
            const std::string& name = sprite->sprite;
            // The name alone picks the outline: one containing "disc", "circle", "glow" or "dot"
            // becomes a disc, any other a flat quad, both filled with the sprite's colour.
            const bool round = name.find("disc") != std::string::npos || name.find("circle") != std::string::npos ||
                               name.find("glow") != std::string::npos || name.find("dot") != std::string::npos;
            if (round) {
                EmitDisc(toCamera, sprite->color);
            } else {
                EmitMesh(toCamera, kQuad, sprite->color, 0.0f, true);
            }
        } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(component.get())) {
            if (!particles->isPlaying() || particles->duration <= 0.0f) continue;
            const glm::vec3 c = glm::vec3(view_ * worldMatrix[3]);
            const float progress = std::clamp(particles->age() / particles->duration, 0.0f, 1.0f);
            // The seed mixes the burst's place in the list with its play count, so bursts shown
            // together differ and a replay scatters anew.
            bursts_.push_back({ToPixel(c), progress, particles->color,
                               Hash(static_cast<uint32_t>(bursts_.size()) * 977u + static_cast<uint32_t>(particles->playCount()))});
        }
    }
    for (const GameObject* child : object.children()) Visit(*child, worldMatrix);
}

// Tests a sphere around the transformed unit cube. Unscaled, its radius is 0.5 × √3, about 0.87,
// the distance from the centre to a corner. It may keep an object just off the edge, but drops no
// visible one while the axes stay at right angles. The z test drops what lies wholly behind the
// camera.
bool WorldRenderer::OnScreen(const glm::mat4& m) const {
    const glm::vec3 centre(m[3]);
    const float radius =
        0.5f * std::sqrt(glm::dot(glm::vec3(m[0]), glm::vec3(m[0])) + glm::dot(glm::vec3(m[1]), glm::vec3(m[1])) +
                         glm::dot(glm::vec3(m[2]), glm::vec3(m[2])));
    return std::abs(centre.x) - radius <= halfWidth_ && std::abs(centre.y) - radius <= halfHeight_ &&
           centre.z + radius >= 0.0f;
}

// `corners_` is scratch space refilled for each shape, and the index tables count from its start,
// so it must be cleared first. The corners are stored in camera space.
void WorldRenderer::EmitMesh(const glm::mat4& m, int shape, Color color, float glow, bool twoSided) {
    corners_.clear();
    auto put = [&](glm::vec3 local) { corners_.push_back(glm::vec3(m * glm::vec4(local, 1.0f))); };
    switch (shape) {
        case kBox: {
            for (int i = 0; i < 8; ++i)
                put({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
            for (const FaceDef& f : kBoxFaces) AddFace(corners_.data(), f.corners.data(), f.count, color, glow, twoSided);
            break;
        }
        case kWedge: {
            for (const glm::vec3& c : kWedgeCorners) put(c);
            for (const FaceDef& f : kWedgeFaces) AddFace(corners_.data(), f.corners.data(), f.count, color, glow, twoSided);
            break;
        }
        case kCylinder: {
            // Rotation does not change the lengths of the matrix columns, so the camera's view
            // does not affect the choice.
            const int axis = CylinderAxis(m);
            for (int i = 0; i < kCylinderSides; ++i) {
                const float a = glm::two_pi<float>() * static_cast<float>(i) / kCylinderSides;
                const float x = 0.5f * std::cos(a), z = 0.5f * std::sin(a);
                put(OnAxis({x, -0.5f, z}, axis));
                put(OnAxis({x, 0.5f, z}, axis));
            }
            // Bottom ring at even corners, top ring at odd ones.
            for (int i = 0; i < kCylinderSides; ++i) {
                // The remainder closes the ring: side 11 joins corners 22 and 23 to 1 and 0.
                const int j = (i + 1) % kCylinderSides;
                const std::array<uint8_t, 4> side{static_cast<uint8_t>(2 * i), static_cast<uint8_t>(2 * i + 1),
                                                  static_cast<uint8_t>(2 * j + 1), static_cast<uint8_t>(2 * j)};
                AddFace(corners_.data(), side.data(), 4, color, glow, twoSided);
            }
            std::array<uint8_t, kCylinderSides> cap{};
            for (int i = 0; i < kCylinderSides; ++i) cap[static_cast<std::size_t>(i)] = static_cast<uint8_t>(2 * i);
            AddFace(corners_.data(), cap.data(), kCylinderSides, color, glow, twoSided);
            // The top ring runs backwards, 23, 21 down to 1, so that this cap faces up while the
            // bottom one faces down.
            for (int i = 0; i < kCylinderSides; ++i)
                cap[static_cast<std::size_t>(i)] = static_cast<uint8_t>(2 * (kCylinderSides - 1 - i) + 1);
            AddFace(corners_.data(), cap.data(), kCylinderSides, color, glow, twoSided);
            break;
        }
        default: {
            for (const glm::vec3& c : kQuadCorners) put(c);
            constexpr std::array<uint8_t, 4> quad{0, 1, 2, 3};
            AddFace(corners_.data(), quad.data(), 4, color, glow, true);
            break;
        }
    }
}

// The ring lies in the local xz plane, like the quad, and is visible from both sides.
void WorldRenderer::EmitDisc(const glm::mat4& m, Color color) {
    corners_.clear();
    std::array<uint8_t, kDiscSides> ring{};
    for (int i = 0; i < kDiscSides; ++i) {
        const float a = -glm::two_pi<float>() * static_cast<float>(i) / kDiscSides;
        corners_.push_back(glm::vec3(m * glm::vec4(0.5f * std::cos(a), 0.0f, 0.5f * std::sin(a), 1.0f)));
        ring[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
    }
    AddFace(corners_.data(), ring.data(), kDiscSides, color, 0.0f, true);
}

void WorldRenderer::AddFace(const glm::vec3* corners, const uint8_t* indices, int count, Color color, float glow,
                            bool twoSided) {
    const glm::vec3& a = corners[indices[0]];
    // The first three corners stand for the whole face, so they must not lie on one line and the
    // rest should share their plane.
    glm::vec3 normal = glm::cross(corners[indices[1]] - a, corners[indices[2]] - a);
    const float length = glm::length(normal);
    // Written as a negated test so that a NaN length is dropped along with a zero one.
    if (!(length > 1e-9f)) return;
    normal /= length;
    // The camera looks along +z: a face toward the viewer has a normal with negative z.
    if (normal.z >= -1e-5f) {
        if (!twoSided) return;
        // Turned toward the viewer, so the back of a two-sided face is lit as the side actually
        // seen.
        normal = -normal;
    }
    // A face looking straight at the viewer gets 0.62 + 0.45 × 0.35 + 0.1, about 0.88. A face
    // toward the light could pass 1.05, where the shade is capped.
    const float shade = kAmbient + kDiffuse * std::max(0.0f, glm::dot(normal, kLight)) + kFill * std::max(0.0f, -normal.z);
    Face face{-1e30f, static_cast<uint32_t>(faces_.size()), static_cast<uint32_t>(points_.size()),
              static_cast<uint32_t>(count), Lit(color, std::min(shade, 1.05f), glow)};
    for (int i = 0; i < count; ++i) {
        const glm::vec3& p = corners[indices[i]];
        face.key = std::max(face.key, p.z);
        points_.push_back(ToPixel(p));
    }
    // The pointer is taken only after the last corner is added, since push_back may move the
    // storage.
    GrowByHalfAPixel(&points_[face.first], count);
    faces_.push_back(face);
}

void WorldRenderer::DrawBursts(DrawList& out) {
    constexpr int kSparks = 14;
    for (const Burst& burst : bursts_) {
        const float t = burst.progress;
        // The spread starts fast and slows down: 10 units at the start, 62.5 halfway and 80 at the
        // end. Meanwhile the size shrinks from 9 to 2 and the alpha factor falls from 1 through
        // 0.75 to 0.
        const float spread = (10.0f + 70.0f * (1.0f - (1.0f - t) * (1.0f - t))) * pixelsPerUnit_;
        const float size = (7.0f * (1.0f - t) + 2.0f) * pixelsPerUnit_;
        Color c = burst.color;
        c.a *= 1.0f - t * t;
        const Rgba8 color = ToRgba8(c);
        const Rgba8 core = ToRgba8({1.0f, 1.0f, 0.92f, c.a});
        for (int i = 0; i < kSparks; ++i) {
            // Three separate bytes of one hash vary the angle, the reach and the size.
            const uint32_t h = Hash(burst.seed + static_cast<uint32_t>(i) * 0x9E3779B9u);
            // Each spark is shifted only within its own fourteenth of the circle, so the burst
            // stays even all round.
            const float angle = glm::two_pi<float>() * (static_cast<float>(i) + static_cast<float>(h & 0xFF) / 255.0f) / kSparks;
            const float reach = spread * (0.6f + 0.4f * static_cast<float>((h >> 8) & 0xFF) / 255.0f);
            // Sparks fly out and sag a little, as if thrown up from the gate.
            const glm::vec2 p = burst.pixel + glm::vec2(std::cos(angle), -std::sin(angle)) * reach +
                                glm::vec2(0.0f, 30.0f * t * t * pixelsPerUnit_);
            const float s = size * (0.7f + 0.3f * static_cast<float>((h >> 16) & 0xFF) / 255.0f);
            const std::array<glm::vec2, 4> diamond{{{p.x, p.y - s}, {p.x + s * 0.6f, p.y}, {p.x, p.y + s}, {p.x - s * 0.6f, p.y}}};
            // Sparks 0, 3, 6, 9 and 12 take the pale core colour, the others the burst's own.
            out.AddConvex(diamond.data(), 4, i % 3 == 0 ? core : color);
        }
    }
}

}  // namespace tk
