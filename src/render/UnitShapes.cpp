/*
 * Builds the fixed corner and face tables of the unit shapes. Each builder lists its corners first
 * and then passes AddFace their indices, counter-clockwise as seen from outside. The results live
 * in one shared constant set, built on the first call of Get.
 */
#include "render/UnitShapes.h"

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace tk {

namespace {

// Twelve sides make 24 corners, exactly UnitShape::kMaxCorners, and the disc's face has exactly
// kMaxFaceSize corners: raising either count means raising its limit.
constexpr int kCylinderSides = 12;
constexpr int kDiscSides = 16;

// Sizes and indices are narrowed to a byte, so both must stay below 256.
void AddFace(UnitShape& shape, const std::vector<int>& corners) {
    shape.faceSizes.push_back(static_cast<uint8_t>(corners.size()));
    for (int c : corners) shape.faceCorners.push_back(static_cast<uint8_t>(c));
}

// Corner i of the cube: x from bit 0, y from bit 1, z from bit 2.
UnitShape Box() {
    UnitShape s;
    for (int i = 0; i < 8; ++i)
        s.corners.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // From corner 1 to 3 is +y and from 3 to 7 is +z; their cross product is +x, pointing out of
    // this side.
    AddFace(s, {1, 3, 7, 5});
    AddFace(s, {0, 4, 6, 2});
    AddFace(s, {2, 6, 7, 3});
    AddFace(s, {0, 1, 5, 4});
    AddFace(s, {4, 5, 7, 6});
    AddFace(s, {0, 2, 3, 1});
    return s;
}

UnitShape Wedge() {
    UnitShape s;
    s.corners = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.0f, 0.5f, -0.5f},
                 {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.0f, 0.5f, 0.5f}};
    AddFace(s, {0, 2, 1});
    AddFace(s, {3, 4, 5});
    AddFace(s, {0, 1, 4, 3});
    AddFace(s, {0, 3, 5, 2});
    AddFace(s, {1, 2, 5, 4});
    return s;
}

// A point of the cylinder around axis y, moved onto `axis` by a cyclic swap of coordinates
// (a rotation, so the faces keep winding outward).
glm::vec3 OnAxis(glm::vec3 p, int axis) {
    // The cylinder's length moves from y to x: (0.5, -0.5, 0) becomes (-0.5, 0, 0.5).
    if (axis == 0) return {p.y, p.z, p.x};
    if (axis == 2) return {p.z, p.x, p.y};
    return p;
}

// The bottom ring at even corners, the top ring at odd ones.
UnitShape Cylinder(int axis) {
    UnitShape s;
    for (int i = 0; i < kCylinderSides; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kCylinderSides;
        const float x = 0.5f * std::cos(a), z = 0.5f * std::sin(a);
        s.corners.push_back(OnAxis({x, -0.5f, z}, axis));
        s.corners.push_back(OnAxis({x, 0.5f, z}, axis));
    }
    for (int i = 0; i < kCylinderSides; ++i) {
        // The last side wraps round to the first: i = 11 gives corners 22, 23, 1, 0.
        const int j = (i + 1) % kCylinderSides;
        AddFace(s, {2 * i, 2 * i + 1, 2 * j + 1, 2 * j});
    }
    std::vector<int> bottom, top;
    for (int i = 0; i < kCylinderSides; ++i) {
        bottom.push_back(2 * i);
        // The top ring runs backwards, 23, 21 down to 1, so that it faces up while the bottom
        // faces down.
        top.push_back(2 * (kCylinderSides - 1 - i) + 1);
    }
    AddFace(s, bottom);
    AddFace(s, top);
    return s;
}

UnitShape Quad() {
    UnitShape s;
    s.corners = {{-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}};
    AddFace(s, {0, 1, 2, 3});
    s.twoSided = true;
    return s;
}

UnitShape Disc() {
    UnitShape s;
    std::vector<int> ring;
    for (int i = 0; i < kDiscSides; ++i) {
        // The negative angle runs from +x towards -z, which makes the disc face up like the quad.
        const float a = -glm::two_pi<float>() * static_cast<float>(i) / kDiscSides;
        s.corners.push_back({0.5f * std::cos(a), 0.0f, 0.5f * std::sin(a)});
        ring.push_back(i);
    }
    AddFace(s, ring);
    s.twoSided = true;
    return s;
}

}  // namespace

const UnitShapes& UnitShapes::Get() {
    // A cylinder's place in the array is its axis, which WorldRenderer uses as the index.
    static const UnitShapes shapes{Box(), Wedge(), {Cylinder(0), Cylinder(1), Cylinder(2)}, Quad(), Disc()};
    return shapes;
}

}  // namespace tk
