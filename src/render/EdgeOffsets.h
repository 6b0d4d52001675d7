#pragma once

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk {

// How far to move each corner of a convex polygon (window pixels, either winding) so that every
// edge moves out by one pixel: the mitre of the corner's two outward edge normals, at most
// `maxMitre` pixels long so that needle-thin corners do not shoot out. The world renderer grows its
// faces by half of this to close seams; the interface gives its shapes a fading fringe of it.
//
// Both do this for every corner of every shape in a frame, and the square roots and divisions are
// most of their cost, so the corners are taken four at a time where the processor can (SSE2). The
// arithmetic is the same IEEE operations in the same order either way, so the result is too.
//
// False, and no offsets, when the polygon's doubled signed area is below `minArea` in size: a sliver
// has no outside to move towards; so is a polygon of fewer than 3 corners.
class EdgeOffsets {
  public:
    static constexpr int kMaxSmall = 16;

    // For a quad, nearly every face of the world; inline, as the world's faces are shaded in one
    // tight loop.
    static bool OfQuad(const glm::vec2* corners, float minArea, float maxMitre, glm::vec2* offsets);
    // For polygons of at most kMaxSmall corners, with nothing kept or allocated.
    static bool OfSmall(const glm::vec2* corners, int count, float minArea, float maxMitre,
                        glm::vec2* offsets);

    // For polygons of any size; the offsets stay here until the next call.
    bool Compute(const glm::vec2* corners, int count, float minArea, float maxMitre);
    glm::vec2 operator[](int i) const {
        return {ox_[static_cast<std::size_t>(i)], oy_[static_cast<std::size_t>(i)]};
    }

  private:
    std::vector<float> x_, y_, ex_, ey_, ox_, oy_;
};

namespace edge_offsets {

constexpr float kTinyEdge = 1e-6f;   // shorter edges have no direction
constexpr float kTinyMitre = 1e-6f;  // opposite normals cancel: the corner stays where it is

#if defined(__SSE2__)
// std::min(2 / len2, cap) where len2 is not tiny, else 1, four at a time.
inline __m128 Mitre(__m128 len2, float maxMitre) {
    const __m128 cap = _mm_set1_ps(maxMitre);
    const __m128 ratio = _mm_div_ps(_mm_set1_ps(2.0f), len2);
    const __m128 useCap = _mm_cmplt_ps(cap, ratio);  // std::min takes the cap only when strictly smaller
    const __m128 capped = _mm_or_ps(_mm_and_ps(useCap, cap), _mm_andnot_ps(useCap, ratio));
    const __m128 sharp = _mm_cmpgt_ps(len2, _mm_set1_ps(kTinyMitre));
    return _mm_or_ps(_mm_and_ps(sharp, capped), _mm_andnot_ps(sharp, _mm_set1_ps(1.0f)));
}
#endif

}  // namespace edge_offsets

#if defined(__SSE2__)
// All in registers: going through arrays would load vectors from memory just written a float at a
// time, which stalls more than it saves.
inline bool EdgeOffsets::OfQuad(const glm::vec2* p, float minArea, float maxMitre, glm::vec2* offsets) {
    const __m128 x = _mm_setr_ps(p[0].x, p[1].x, p[2].x, p[3].x);
    const __m128 y = _mm_setr_ps(p[0].y, p[1].y, p[2].y, p[3].y);
    const __m128 xn = _mm_shuffle_ps(x, x, _MM_SHUFFLE(0, 3, 2, 1));
    const __m128 yn = _mm_shuffle_ps(y, y, _MM_SHUFFLE(0, 3, 2, 1));
    alignas(16) float terms[4];
    _mm_store_ps(terms, _mm_sub_ps(_mm_mul_ps(x, yn), _mm_mul_ps(xn, y)));
    float area = 0;
    for (float t : terms) area += t;
    if (std::abs(area) < minArea) return false;
    const __m128 dx = _mm_sub_ps(xn, x);
    const __m128 dy = _mm_sub_ps(yn, y);
    const __m128 len = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
    const __m128 s = _mm_div_ps(_mm_set1_ps(area > 0 ? 1.0f : -1.0f), len);
    const __m128 keep = _mm_cmpnlt_ps(len, _mm_set1_ps(edge_offsets::kTinyEdge));
    const __m128 ex = _mm_and_ps(keep, _mm_mul_ps(dy, s));
    const __m128 ey = _mm_and_ps(keep, _mm_mul_ps(_mm_xor_ps(dx, _mm_set1_ps(-0.0f)), s));
    // Each corner's previous edge: the edges turned one lane on.
    const __m128 nx = _mm_add_ps(_mm_shuffle_ps(ex, ex, _MM_SHUFFLE(2, 1, 0, 3)), ex);
    const __m128 ny = _mm_add_ps(_mm_shuffle_ps(ey, ey, _MM_SHUFFLE(2, 1, 0, 3)), ey);
    const __m128 mitre = edge_offsets::Mitre(_mm_add_ps(_mm_mul_ps(nx, nx), _mm_mul_ps(ny, ny)), maxMitre);
    const __m128 ox = _mm_mul_ps(nx, mitre);
    const __m128 oy = _mm_mul_ps(ny, mitre);
    _mm_storeu_ps(&offsets[0].x, _mm_unpacklo_ps(ox, oy));
    _mm_storeu_ps(&offsets[2].x, _mm_unpackhi_ps(ox, oy));
    return true;
}
#else
inline bool EdgeOffsets::OfQuad(const glm::vec2* corners, float minArea, float maxMitre, glm::vec2* offsets) {
    return OfSmall(corners, 4, minArea, maxMitre, offsets);
}
#endif

}  // namespace tk
