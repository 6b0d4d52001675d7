/*
 * Gathers triangles into one vertex array and one index array, cut into commands that each cover a
 * run of indices drawn with one texture and clip. Whoever appends indices must have a command open
 * and add to its count, since the next command starts where the indices end.
 */
#include "render/DrawList.h"

namespace tk {

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    texture_ = kNoTexture;
    clip_ = {};
    commandOpen_ = false;
}

void DrawList::OpenCommand() {
    // If texture and clip still equal the last command's, that one is carried on, so a change
    // undone before anything was drawn costs no extra command.
    if (commands_.empty() || commands_.back().texture != texture_ || !(commands_.back().clip == clip_)) {
        commands_.push_back({texture_, clip_, static_cast<uint32_t>(indices_.size()), 0});
    }
    commandOpen_ = true;
}

// The caller fills the returned room, offsetting its indices by the first vertex number. The
// pointers hold only until the next addition, which may move the arrays.
DrawList::Room DrawList::Append(std::size_t vertexCount, std::size_t indexCount) {
    // Nothing to add starts no command, as with the other ways in.
    if (indexCount > 0 && !commandOpen_) OpenCommand();
    const std::size_t firstVertex = vertices_.size();
    const std::size_t firstIndex = indices_.size();
    vertices_.resize(firstVertex + vertexCount);
    indices_.resize(firstIndex + indexCount);
    if (indexCount > 0) commands_.back().indexCount += static_cast<uint32_t>(indexCount);
    return {vertices_.data() + firstVertex, indices_.data() + firstIndex, static_cast<uint32_t>(firstVertex)};
}

void DrawList::AddTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Rgba8 color) {
    const uint32_t i = AddVertex(a, color);
    AddVertex(b, color);
    AddVertex(c, color);
    AddTriangleIndices(i, i + 1, i + 2);
}

void DrawList::AddConvex(const glm::vec2* points, int count, Rgba8 color) {
    if (count < 3) return;
    if (!commandOpen_) OpenCommand();
    const auto first = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < count; ++i) vertices_.push_back({points[i], color, {0.0f, 0.0f}});
    // A fan around the first point: five points give 0-1-2, 0-2-3 and 0-3-4, nine indices. It
    // covers the shape exactly only if that is convex.
    for (uint32_t i = 1; i + 1 < static_cast<uint32_t>(count); ++i) {
        indices_.push_back(first);
        indices_.push_back(first + i);
        indices_.push_back(first + i + 1);
    }
    commands_.back().indexCount += 3 * static_cast<uint32_t>(count - 2);
}

void DrawList::AddImage(TextureId texture, glm::vec2 topLeft, glm::vec2 bottomRight, Rgba8 color,
                        glm::vec2 uvTopLeft, glm::vec2 uvBottomRight) {
    if (texture == kNoTexture) return;
    // The caller's texture is put back at the end, so shapes added afterwards are not drawn with
    // the image's.
    const TextureId previous = texture_;
    SetTexture(texture);
    const uint32_t i = AddVertex(topLeft, color, uvTopLeft);
    AddVertex({bottomRight.x, topLeft.y}, color, {uvBottomRight.x, uvTopLeft.y});
    AddVertex(bottomRight, color, uvBottomRight);
    AddVertex({topLeft.x, bottomRight.y}, color, {uvTopLeft.x, uvBottomRight.y});
    // Corners run round from the top left, so both triangles share the diagonal to the bottom
    // right.
    AddTriangleIndices(i, i + 1, i + 2);
    AddTriangleIndices(i, i + 2, i + 3);
    SetTexture(previous);
}

}  // namespace tk
