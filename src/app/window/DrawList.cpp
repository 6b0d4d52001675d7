/*
 * Collects triangles as vertices, indices and commands, where a command covers a run of indices
 * sharing one texture and clip. The shape methods add their vertices first and then refer to them
 * by index, while AddIndex decides where one command ends and the next begins.
 */
#include "app/window/DrawList.h"

#include <algorithm>
#include <cmath>

namespace tk {

namespace {
// Rounds to nearest: 0.5 becomes 127.5, then 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Rgba8 ToRgba8(const Color& c) {
    // NaN colours (a broken fade) come out black and transparent rather than as garbage.
    auto safe = [](float v) { return std::isnan(v) ? 0.0f : v; };
    return {ToByte(safe(c.r)), ToByte(safe(c.g)), ToByte(safe(c.b)), ToByte(safe(c.a))};
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    texture_ = kNoTexture;
    clip_ = {};
}

void DrawList::AddIndex(uint32_t index) {
    // With 6 indices stored, a changed texture opens a command starting at index 6. Changing state
    // without adding indices leaves no empty command behind.
    if (commands_.empty() || commands_.back().texture != texture_ || !(commands_.back().clip == clip_)) {
        commands_.push_back({texture_, clip_, static_cast<uint32_t>(indices_.size()), 0});
    }
    indices_.push_back(index);
    ++commands_.back().indexCount;
}

void DrawList::AddTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Rgba8 color) {
    const uint32_t i = AddVertex(a, color);
    AddVertex(b, color);
    AddVertex(c, color);
    AddTriangleIndices(i, i + 1, i + 2);
}

void DrawList::AddConvex(const glm::vec2* points, int count, Rgba8 color) {
    if (count < 3) return;
    const uint32_t first = AddVertex(points[0], color);
    for (int i = 1; i < count; ++i) AddVertex(points[i], color);
    // Fans out from the first point, which suits convex outlines only: 5 points give (0,1,2),
    // (0,2,3) and (0,3,4).
    for (int i = 1; i + 1 < count; ++i)
        AddTriangleIndices(first, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i) + 1);
}

void DrawList::AddImage(TextureId texture, glm::vec2 topLeft, glm::vec2 bottomRight, Rgba8 color,
                        glm::vec2 uvTopLeft, glm::vec2 uvBottomRight) {
    if (texture == kNoTexture) return;
    const TextureId previous = texture_;
    texture_ = texture;
    const uint32_t i = AddVertex(topLeft, color, uvTopLeft);
    AddVertex({bottomRight.x, topLeft.y}, color, {uvBottomRight.x, uvTopLeft.y});
    AddVertex(bottomRight, color, uvBottomRight);
    AddVertex({topLeft.x, bottomRight.y}, color, {uvTopLeft.x, uvBottomRight.y});
    AddTriangleIndices(i, i + 1, i + 2);
    AddTriangleIndices(i, i + 2, i + 3);
    // Shapes added after the image go on with the texture set before it.
    texture_ = previous;
}

}  // namespace tk
