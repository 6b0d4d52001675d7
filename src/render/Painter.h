#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "render/DrawList.h"
#include "render/EdgeOffsets.h"
#include "render/ScreenFit.h"

namespace tk {

// How the object being drawn is shown right now: moved and scaled by an animation, faded, greyed.
struct PaintEffect {
    float scale = 1.0f;  // about the origin of the reference screen, before `translate`
    glm::vec2 translate{0.0f};
    float alpha = 1.0f;
    bool grey = false;
    float brightness = 1.0f;  // colours times this (a held button is darker)

    // This effect applied inside `outer` (a child inside its animated parent).
    PaintEffect Within(const PaintEffect& outer) const;
    glm::vec2 Apply(glm::vec2 p) const { return p * scale + translate; }
};

// Draws interface shapes given in reference units (y up) into a draw list in window pixels, with
// smooth edges: every filled shape gets a one-pixel fringe that fades out, so rounded buttons and
// badges do not look jagged at any window size.
class Painter {
  public:
    // The buffers a painter works in. Whoever paints every frame keeps one and lends it to each
    // frame's painter, so that a steady frame allocates nothing.
    struct Scratch {
        std::vector<glm::vec2> points;
        EdgeOffsets fringe;
    };

    Painter(DrawList& list, const ScreenFit& box, Scratch* reuse = nullptr)
        : list_(list),
          box_(box),
          scratch_(reuse ? reuse->points : own_.points),
          fringe_(reuse ? reuse->fringe : own_.fringe) {}

    void SetEffect(const PaintEffect& effect) { effect_ = effect; }
    const PaintEffect& effect() const { return effect_; }
    const ScreenFit& screenFit() const { return box_; }
    DrawList& list() { return list_; }

    glm::vec2 ToPixel(glm::vec2 reference) const { return box_.ReferenceToPixel(effect_.Apply(reference)); }
    // Pixels per reference unit, animation included.
    float pixelScale() const { return box_.scale() * effect_.scale; }
    Rgba8 Shade(Color c) const;

    // Rectangles are x, y (bottom left), width, height.
    void Rect(const glm::vec4& r, Color c);
    void RoundedRect(const glm::vec4& r, float radius, Color c);
    void Circle(glm::vec2 centre, float radius, Color c);
    void Ring(glm::vec2 centre, float outer, float inner, Color c);
    // A band along an arc, angles in radians counter-clockwise from +x.
    void Arc(glm::vec2 centre, float radius, float thickness, float from, float to, Color c);
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color color);
    void Convex(const glm::vec2* points, int count, Color c);
    void Line(glm::vec2 a, glm::vec2 b, float width, Color c);
    // A texture over the reference rectangle `r`, tinted.
    void Image(TextureId texture, const glm::vec4& r, Color tint);

  private:
    void FillPixels(const std::vector<glm::vec2>& pixels, Rgba8 color);
    int SegmentsFor(float radius) const;

    DrawList& list_;
    const ScreenFit& box_;
    PaintEffect effect_;
    Scratch own_;
    std::vector<glm::vec2>& scratch_;
    EdgeOffsets& fringe_;
};

}  // namespace tk
