#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/window/DrawList.h"
#include "engine/Color.h"

namespace tk {

class Camera;
class GameObject;
class Letterbox;
class World;

// Draws the scene through the world's main camera: every visible MeshRenderer as a flat-shaded
// low-poly shape, sprites as flat shapes, playing particle systems as bursts of sparks.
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
class WorldRenderer {
public:
    struct Stats {
        int objects = 0;       // objects with something to draw
        int culled = 0;        // of those, wholly off screen
        int faces = 0;         // faces painted
    };

    // `skip`: a subtree that holds no world (the interface canvas), not walked at all.
    void Draw(const World& world, const Letterbox& box, DrawList& out, const GameObject* skip = nullptr);
    const Stats& stats() const { return stats_; }

private:
    struct Face {
        float key;        // camera-space depth of the farthest corner
        uint32_t order;   // emission order, for stable ties
        uint32_t first;   // into points_
        uint32_t count;
        Rgba8 color;
    };
    struct Burst {
        glm::vec2 pixel;
        float progress;
        Color color;
        uint32_t seed;
    };

    void Visit(const GameObject& object, const glm::mat4& parentWorld);
    void EmitMesh(const glm::mat4& toCamera, int shape, Color color, float glow, bool twoSided);
    void EmitDisc(const glm::mat4& toCamera, Color color);
    bool OnScreen(const glm::mat4& toCamera) const;
    void AddFace(const glm::vec3* corners, const uint8_t* indices, int count, Color color, float glow, bool twoSided);
    glm::vec2 ToPixel(const glm::vec3& cameraSpace) const {
        return {cameraSpace.x * ax_ + bx_, cameraSpace.y * ay_ + by_};
    }
    void DrawBursts(DrawList& out);

    const GameObject* skip_ = nullptr;
    glm::mat4 view_{1.0f};
    float halfWidth_ = 1, halfHeight_ = 1;
    float ax_ = 1, bx_ = 0, ay_ = 1, by_ = 0;
    float pixelsPerUnit_ = 1;
    std::vector<glm::vec2> points_;
    std::vector<Face> faces_;
    std::vector<Burst> bursts_;
    std::vector<glm::vec3> corners_;
    Stats stats_;
};

}  // namespace tk
