/*
 * Turns shapes in reference units into coloured triangles in the draw list. Points go through
 * ToPixel and colours through Shade, which apply the current effect at the time of the call, so
 * SetEffect must come before the shapes it is meant for. Convex shapes collect their outline in
 * the shared `scratch_` buffer and pass it to FillPixels, which adds the inside and the soft edge.
 * Arcs are not convex and build their own strip, and images go to the list as a textured quad.
 */
#include "render/Painter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "render/UnitCircle.h"

namespace tk {

namespace {

constexpr float kFringe = 1.0f;  // pixels of fade at every filled edge

// Pulls each channel to within a fifth of its distance from the luma, then dims it: pure red (1,
// 0, 0) has luma 0.3 and ends near (0.34, 0.19, 0.19).
Color Desaturate(Color c) {
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // Mostly grey and a little darker: an unusable button must read as such at a glance.
    const float keep = 0.2f;
    const float dim = 0.78f;
    return {(luma + (c.r - luma) * keep) * dim, (luma + (c.g - luma) * keep) * dim,
            (luma + (c.b - luma) * keep) * dim, c.a};
}

}  // namespace

PaintEffect PaintEffect::Within(const PaintEffect& outer) const {
    PaintEffect e;
    e.scale = scale * outer.scale;
    // The inner effect acts first, so its shift is scaled by the outer one. A shift of 10 inside
    // scale 2 and shift 3 becomes 23.
    e.translate = translate * outer.scale + outer.translate;
    e.alpha = alpha * outer.alpha;
    e.grey = grey || outer.grey;
    e.brightness = brightness * outer.brightness;
    return e;
}

Rgba8 Painter::Shade(Color c) const {
    // Grey comes before brightness, so a greyed button still darkens when held or refused.
    if (effect_.grey) c = Desaturate(c);
    if (effect_.brightness != 1.0f) {
        const float b = std::max(0.0f, effect_.brightness);
        c = {std::min(1.0f, c.r * b), std::min(1.0f, c.g * b), std::min(1.0f, c.b * b), c.a};
    }
    c.a *= std::clamp(effect_.alpha, 0.0f, 1.0f);
    return ToRgba8(c);
}

// Segments for a quarter turn, not a full one, from the radius as shown on screen: 20 pixels ask
// for 12, before the limits.
int Painter::SegmentsFor(float radius) const {
    const float px = radius * pixelScale();
    return std::clamp(static_cast<int>(px * 0.6f), UnitCircle::kMinSegments, UnitCircle::kMaxSegments);
}

// The outline must be convex, since the inside is a fan from its first point. Fewer than three
// points draw nothing.
void Painter::FillPixels(const std::vector<glm::vec2>& p, Rgba8 color) {
    const int n = static_cast<int>(p.size());
    if (n < 3 || color.a == 0) return;
    // The fringe runs from half a pixel inside each edge to half a pixel outside; winding decides
    // which side is out.
    if (!fringe_.Compute(p.data(), n, 1e-6f, 4.0f)) return;
    // Same colour with no alpha, so the edge fades without drifting towards black.
    Rgba8 clear = color;
    clear.a = 0;
    // The room asked for must match what the loops below write, as it is not cleared first. Four
    // points take 8 vertices and 6 + 24 = 30 indices.
    const auto count = static_cast<uint32_t>(n);
    // The inside as a fan, then two triangles per edge for the fringe.
    DrawList::Room room = list_.Append(2 * count, 3 * (count - 2) + 6 * count);
    const uint32_t base = room.firstVertex;
    for (int i = 0; i < n; ++i) {
        const glm::vec2 cur = p[static_cast<std::size_t>(i)];
        const glm::vec2 offset = fringe_[i] * (kFringe * 0.5f);
        // Even vertices are the solid inner ones, odd vertices the clear outer ones; the index
        // loops rely on this pairing.
        room.vertices[2 * i] = {cur - offset, color, {0.0f, 0.0f}};
        room.vertices[2 * i + 1] = {cur + offset, clear, {0.0f, 0.0f}};
    }
    uint32_t* index = room.indices;
    for (uint32_t i = 1; i + 1 < count; ++i) {
        *index++ = base;
        *index++ = base + 2 * i;
        *index++ = base + 2 * (i + 1);
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t in0 = base + 2 * i;
        // The remainder joins the last edge back to the first point, so callers must not repeat
        // it.
        const uint32_t in1 = base + 2 * ((i + 1) % count);
        *index++ = in0;
        *index++ = in0 + 1;
        *index++ = in1 + 1;
        *index++ = in0;
        *index++ = in1 + 1;
        *index++ = in1;
    }
}

void Painter::Rect(const glm::vec4& r, Color c) {
    scratch_.clear();
    scratch_.push_back(ToPixel({r.x, r.y}));
    scratch_.push_back(ToPixel({r.x + r.z, r.y}));
    scratch_.push_back(ToPixel({r.x + r.z, r.y + r.w}));
    scratch_.push_back(ToPixel({r.x, r.y + r.w}));
    FillPixels(scratch_, Shade(c));
}

void Painter::RoundedRect(const glm::vec4& r, float radius, Color c) {
    radius = std::clamp(radius, 0.0f, std::min(r.z, r.w) * 0.5f);
    // Corners under three quarters of a pixel would not show, so four points do.
    if (radius * pixelScale() < 0.75f) {
        Rect(r, c);
        return;
    }
    const int segments = SegmentsFor(radius);
    // The order must agree with the direction table, which is read straight through, `segments +
    // 1` entries for each corner.
    const glm::vec2 centres[4] = {{r.x + r.z - radius, r.y + radius},
                                  {r.x + r.z - radius, r.y + r.w - radius},
                                  {r.x + radius, r.y + r.w - radius},
                                  {r.x + radius, r.y + radius}};
    const glm::vec2* direction = UnitCircle::Get().Corners(segments);
    scratch_.clear();
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s <= segments; ++s)
            scratch_.push_back(ToPixel(centres[corner] + *direction++ * radius));
    FillPixels(scratch_, Shade(c));
}

void Painter::Circle(glm::vec2 centre, float radius, Color c) {
    if (radius <= 0) return;
    const int segments = SegmentsFor(radius);
    const glm::vec2* direction = UnitCircle::Get().Turn(segments);
    scratch_.clear();
    for (int s = 0; s < 4 * segments; ++s) scratch_.push_back(ToPixel(centre + direction[s] * radius));
    FillPixels(scratch_, Shade(c));
}

void Painter::Ring(glm::vec2 centre, float outer, float inner, Color c) {
    // Outer 10 and inner 6 become a band of thickness 4 along radius 8.
    Arc(centre, (outer + inner) * 0.5f, outer - inner, 0.0f, glm::two_pi<float>(), c);
}

void Painter::Arc(glm::vec2 centre, float radius, float thickness, float from, float to, Color c) {
    if (radius <= 0 || thickness <= 0) return;
    const Rgba8 color = Shade(c);
    if (color.a == 0) return;
    const int segments =
        std::max(4, static_cast<int>(SegmentsFor(radius) * 4 * std::abs(to - from) / glm::two_pi<float>()));
    // A band thicker than twice its radius would reach past the centre, so its inner rim stops
    // there.
    const float inner = std::max(0.0f, radius - thickness * 0.5f);
    const float outer = radius + thickness * 0.5f;
    // A band is not convex, so it is drawn as quads with a fringe along both rims.
    const float fringe = kFringe / std::max(pixelScale(), 1e-3f);
    Rgba8 clear = color;
    clear.a = 0;
    // Read before any vertex is added: the list already holds earlier shapes, and the indices
    // count from its start.
    const uint32_t base = static_cast<uint32_t>(list_.vertices().size());
    // One step more than there are segments, since both ends need vertices; a full ring repeats
    // its first ones. Across the band they go clear, solid, solid, clear.
    for (int s = 0; s <= segments; ++s) {
        const float a = from + (to - from) * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec2 d(std::cos(a), std::sin(a));
        list_.AddVertex(ToPixel(centre + d * std::max(0.0f, inner - fringe * 0.5f)), clear);
        list_.AddVertex(ToPixel(centre + d * (inner + fringe * 0.5f)), color);
        list_.AddVertex(ToPixel(centre + d * (outer - fringe * 0.5f)), color);
        list_.AddVertex(ToPixel(centre + d * (outer + fringe * 0.5f)), clear);
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = base + 4 * static_cast<uint32_t>(s);
        const uint32_t b = a + 4;
        // Three quads per step: the inner fade, the body and the outer fade.
        for (uint32_t k = 0; k < 3; ++k) {
            list_.AddTriangleIndices(a + k, a + k + 1, b + k + 1);
            list_.AddTriangleIndices(a + k, b + k + 1, b + k);
        }
    }
}

void Painter::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color color) {
    scratch_.clear();
    scratch_.push_back(ToPixel(a));
    scratch_.push_back(ToPixel(b));
    scratch_.push_back(ToPixel(c));
    FillPixels(scratch_, Shade(color));
}

void Painter::Convex(const glm::vec2* points, int count, Color c) {
    scratch_.clear();
    for (int i = 0; i < count; ++i) scratch_.push_back(ToPixel(points[i]));
    FillPixels(scratch_, Shade(c));
}

void Painter::Line(glm::vec2 a, glm::vec2 b, float width, Color c) {
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-6f) return;
    // The normal, scaled to half the width: from (0, 0) to (10, 0) with width 4 it is (0, 2). The
    // ends are cut square at `a` and `b`.
    const glm::vec2 n = glm::vec2(-d.y, d.x) * (width * 0.5f / len);
    scratch_.clear();
    scratch_.push_back(ToPixel(a + n));
    scratch_.push_back(ToPixel(b + n));
    scratch_.push_back(ToPixel(b - n));
    scratch_.push_back(ToPixel(a - n));
    FillPixels(scratch_, Shade(c));
}

void Painter::Image(TextureId texture, const glm::vec4& r, Color tint) {
    // The reference y points up, so the top edge is at `r.y + r.w`.
    const glm::vec2 topLeft = ToPixel({r.x, r.y + r.w});
    const glm::vec2 bottomRight = ToPixel({r.x + r.z, r.y});
    list_.AddImage(texture, topLeft, bottomRight, Shade(tint));
}

}  // namespace tk
