#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "render/NoZeroAllocator.h"

namespace tk {

// A texture the backend holds (a rendered text, the debug panel's font atlas); 0 is none.
using TextureId = uint32_t;
inline constexpr TextureId kNoTexture = 0;

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend constexpr bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Rounds half away from zero, as std::lround does, without the library call (a frame converts
// thousands of colours): for x in [0, 255] the fraction x - trunc(x) is exact.
// NaN comes out as 0.
inline uint8_t ToByte(float v) {
    const float x = std::min(1.0f, std::max(0.0f, v)) * 255.0f;
    const int whole = static_cast<int>(x);
    return static_cast<uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// NaN channels (a broken fade) come out as 0: black and transparent rather than garbage.
inline Rgba8 ToRgba8(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Laid out like SDL_Vertex on purpose, so the SDL backend hands the buffer over without a copy;
// any other backend reads the fields.
struct DrawVertex {
    glm::vec2 position;  // window pixels, origin top left, y down
    Rgba8 color;
    glm::vec2 uv;
};

// A pixel rectangle that clips a command; an empty one (w <= 0) clips nothing.
struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool enabled() const { return w > 0 && h > 0; }
    friend constexpr bool operator==(const ClipRect&, const ClipRect&) = default;
};

// One run of indexed triangles with the same texture and clip.
struct DrawCommand {
    TextureId texture = kNoTexture;
    ClipRect clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// What a frame draws, in order: coloured triangles and textured quads. Everything above the backend
// fills one of these; buffers keep their capacity across Clear so a steady frame allocates nothing.
class DrawList {
  public:
    void Clear();

    // State for the indices added from now on; a change starts a new command.
    void SetTexture(TextureId texture) {
        if (texture != texture_) commandOpen_ = false;
        texture_ = texture;
    }
    void SetClip(const ClipRect& clip) {
        if (!(clip == clip_)) commandOpen_ = false;
        clip_ = clip;
    }
    TextureId texture() const { return texture_; }
    const ClipRect& clip() const { return clip_; }

    uint32_t AddVertex(glm::vec2 position, Rgba8 color, glm::vec2 uv = {0.0f, 0.0f}) {
        vertices_.push_back({position, color, uv});
        return static_cast<uint32_t>(vertices_.size() - 1);
    }
    void AddIndex(uint32_t index) {
        if (!commandOpen_) OpenCommand();
        indices_.push_back(index);
        ++commands_.back().indexCount;
    }
    void AddTriangleIndices(uint32_t a, uint32_t b, uint32_t c) {
        if (!commandOpen_) OpenCommand();
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
        commands_.back().indexCount += 3;
    }

    // Room at the end for `vertexCount` vertices and `indexCount` indices (in the current command),
    // written by the caller through the pointers, which stay valid until the list next grows. For a
    // renderer handing over thousands of polygons at once: pushing them one by one costs more.
    struct Room {
        DrawVertex* vertices;
        uint32_t* indices;
        uint32_t firstVertex;  // the index of vertices[0]
    };
    Room Append(std::size_t vertexCount, std::size_t indexCount);

    void AddTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Rgba8 color);
    // A convex polygon as a fan, corners in order (either winding).
    void AddConvex(const glm::vec2* points, int count, Rgba8 color);
    // An axis-aligned textured rectangle, tinted by `color` (white leaves the texture as it is).
    void AddImage(TextureId texture, glm::vec2 topLeft, glm::vec2 bottomRight, Rgba8 color,
                  glm::vec2 uvTopLeft = {0, 0}, glm::vec2 uvBottomRight = {1, 1});

    const std::vector<DrawVertex, NoZeroAllocator<DrawVertex>>& vertices() const { return vertices_; }
    const std::vector<uint32_t, NoZeroAllocator<uint32_t>>& indices() const { return indices_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }

  private:
    // Continues the last command when it already has the current state, else starts one.
    void OpenCommand();

    std::vector<DrawVertex, NoZeroAllocator<DrawVertex>> vertices_;
    std::vector<uint32_t, NoZeroAllocator<uint32_t>> indices_;
    std::vector<DrawCommand> commands_;
    TextureId texture_ = kNoTexture;
    ClipRect clip_;
    // Whether commands_.back() has the current state: checked once per state change, not per index.
    bool commandOpen_ = false;
};

}  // namespace tk
