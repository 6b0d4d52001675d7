#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "render/DrawList.h"
#include "render/DrawableKinds.h"
#include "render/FaceList.h"

namespace tk {

class Camera;
class GameObject;
class ScreenFit;
class ParticleSystem;
class World;
struct UnitShapes;

// Draws the scene through the world's main camera: every visible MeshRenderer as a flat-shaded
// low-poly shape, sprites as flat shapes, live particles as sparks.
//
// There is no depth buffer (SDL_Renderer has none), so faces are painted back to front. A face's
// sort key is its farthest corner rather than its centre: that keeps the long flat pieces of a map
// (ground, roads, water) behind the cars and kerbs that stand on them, which a centre key gets wrong
// as soon as a road runs past the middle of the screen. Ties keep the hierarchy's order.
//
// Shapes, each a unit shape centred on the object (the transform's scale gives its size):
//   Box       a cube
//   Wedge     a ridge roof: a triangular prism with its ridge along local z, on top
//   Cylinder  12 sides; its axis is the one of the three extents that stands out from the other two
//             (thin x for a wheel or a sign plate, tall y for a pillar); y when all three agree
//   Quad      a flat square in the x-z plane facing up, seen from both sides
//
// A busy map draws some 3,500 meshes a frame, on phones too: objects whose bounds lie off screen are
// skipped, components are told apart by a look-up per type rather than casts per object, and the
// faces themselves go through FaceList.
class WorldRenderer {
  public:
    struct Stats {
        int objects = 0;  // objects with something to draw
        int culled = 0;   // of those, wholly off screen
        int faces = 0;    // faces painted
    };

    // `skip`: a subtree that holds no world (the interface canvas), not walked at all.
    void Draw(const World& world, const ScreenFit& box, DrawList& out, const GameObject* skip = nullptr);
    const Stats& stats() const { return stats_; }

  private:
    // One particle as it is painted: a diamond over everything else, in the particle's colour.
    struct Spark {
        glm::vec2 pixel;
        float radius;
        Rgba8 color;
    };

    void Visit(const GameObject& object);
    bool Cull(const glm::mat4& toCamera);
    glm::vec2 ToPixel(const glm::vec3& cameraSpace) const {
        return {cameraSpace.x * ax_ + bx_, cameraSpace.y * ay_ + by_};
    }
    void AddSparks(const ParticleSystem& particles);
    void DrawSparks(DrawList& out);

    const GameObject* skip_ = nullptr;
    glm::mat4 view_{1.0f};
    glm::vec2 screenHalf_{1.0f};  // half the screen in camera units, and a little more
    float ax_ = 1, bx_ = 0, ay_ = 1, by_ = 0;
    float pixelsPerUnit_ = 1;
    const UnitShapes* shapes_ = nullptr;
    DrawableKinds kinds_;
    FaceList faces_;
    std::vector<Spark> sparks_;  // keeps its capacity from frame to frame
    Stats stats_;
};

}  // namespace tk
