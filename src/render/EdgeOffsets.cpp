/*
 * Splits a polygon's coordinates into separate arrays, derives one outward normal per edge, then
 * joins the two normals at each corner into a mitre. OfSmall does this in stack arrays, Compute in
 * member vectors that keep the result. The order is fixed: load, take the area, whose sign picks
 * the outward side, then normals, then mitres.
 */
#include "render/EdgeOffsets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace tk {

namespace {

using edge_offsets::kTinyEdge;
using edge_offsets::kTinyMitre;

// The work is done in a scratch layout: one array per coordinate, corners 0 to n - 1, corner 0
// again, zeros up to 4 * Groups(n) + 1; edge i (corner i to the next) goes to e[i + 1], and e[0]
// repeats the last edge, so that corner i finds its two edges at e[i] and e[i + 1].
std::size_t Groups(std::size_t n) {
    // Rounds up: 5 corners take 2 groups, and Lanes then gives 9 floats, the last one for the
    // reads at i + 1.
    return (n + 3) / 4;
}
std::size_t Lanes(std::size_t n) {
    return 4 * Groups(n) + 1;
}

#if defined(__SSE2__)
// Turns each edge (dx, dy) into (dy, -dx) at length one, times outward: edge (3, 4) with outward 1
// gives (0.8, -0.6).
void EdgeNormals(const float* x, const float* y, float outward, float* ex, float* ey, std::size_t groups) {
    const __m128 out = _mm_set1_ps(outward);
    for (std::size_t i = 0; i < 4 * groups; i += 4) {
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(x + i + 1), _mm_loadu_ps(x + i));
        const __m128 dy = _mm_sub_ps(_mm_loadu_ps(y + i + 1), _mm_loadu_ps(y + i));
        const __m128 len = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
        const __m128 s = _mm_div_ps(out, len);
        // The division has already run for zero-length edges too; this mask clears their lanes to
        // 0, so its infinities and NaNs do not reach the mitres.
        const __m128 keep = _mm_cmpnlt_ps(len, _mm_set1_ps(kTinyEdge));
        _mm_storeu_ps(ex + i + 1, _mm_and_ps(keep, _mm_mul_ps(dy, s)));
        _mm_storeu_ps(ey + i + 1, _mm_and_ps(keep, _mm_mul_ps(_mm_xor_ps(dx, _mm_set1_ps(-0.0f)), s)));
    }
}

void Mitres(const float* ex, const float* ey, float maxMitre, float* ox, float* oy, std::size_t groups) {
    for (std::size_t i = 0; i < 4 * groups; i += 4) {
        const __m128 nx = _mm_add_ps(_mm_loadu_ps(ex + i), _mm_loadu_ps(ex + i + 1));
        const __m128 ny = _mm_add_ps(_mm_loadu_ps(ey + i), _mm_loadu_ps(ey + i + 1));
        // Scaling the summed normals by 2 / len2 moves the corner one pixel along both: (-1, 0)
        // and (0, -1) sum to (-1, -1), len2 is 2, and the corner moves by (-1, -1).
        const __m128 mitre =
            edge_offsets::Mitre(_mm_add_ps(_mm_mul_ps(nx, nx), _mm_mul_ps(ny, ny)), maxMitre);
        _mm_storeu_ps(ox + i, _mm_mul_ps(nx, mitre));
        _mm_storeu_ps(oy + i, _mm_mul_ps(ny, mitre));
    }
}

#else
void EdgeNormals(const float* x, const float* y, float outward, float* ex, float* ey, std::size_t groups) {
    for (std::size_t i = 0; i < 4 * groups; ++i) {
        const float dx = x[i + 1] - x[i];
        const float dy = y[i + 1] - y[i];
        const float len = std::sqrt(dx * dx + dy * dy);
        const float s = outward / len;
        ex[i + 1] = len < kTinyEdge ? 0.0f : dy * s;
        ey[i + 1] = len < kTinyEdge ? 0.0f : -dx * s;
    }
}

void Mitres(const float* ex, const float* ey, float maxMitre, float* ox, float* oy, std::size_t groups) {
    for (std::size_t i = 0; i < 4 * groups; ++i) {
        const float nx = ex[i] + ex[i + 1];
        const float ny = ey[i] + ey[i + 1];
        const float len2 = nx * nx + ny * ny;
        const float mitre = len2 > kTinyMitre ? std::min(2.0f / len2, maxMitre) : 1.0f;
        ox[i] = nx * mitre;
        oy[i] = ny * mitre;
    }
}
#endif

// Fills the scratch layout from the corners.
void Load(const glm::vec2* p, std::size_t n, float* x, float* y) {
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = p[i].x;
        y[i] = p[i].y;
    }
    x[n] = p[0].x;
    y[n] = p[0].y;
    // Overwrites what a larger polygon may have left in Compute's buffers; results from this
    // padding land at index n or later, outside the answer.
    for (std::size_t i = n + 1; i < Lanes(n); ++i) x[i] = y[i] = 0.0f;
}

bool OffsetsInLayout(const float* x, const float* y, std::size_t n, float minArea, float maxMitre, float* ex,
                     float* ey, float* ox, float* oy) {
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) area += x[i] * y[i + 1] - x[i + 1] * y[i];
    if (std::abs(area) < minArea) return false;
    // A positive area means (dy, -dx) points outward: the square (0, 0), (2, 0), (2, 2), (0, 2)
    // sums to 8.
    EdgeNormals(x, y, area > 0 ? 1.0f : -1.0f, ex, ey, Groups(n));
    // Corner 0's previous edge is the last one, known only after EdgeNormals and needed by Mitres.
    ex[0] = ex[n];
    ey[0] = ey[n];
    Mitres(ex, ey, maxMitre, ox, oy, Groups(n));
    return true;
}

}  // namespace

bool EdgeOffsets::OfSmall(const glm::vec2* corners, int count, float minArea, float maxMitre,
                          glm::vec2* offsets) {
    if (count < 3 || count > kMaxSmall) return false;
#if defined(__SSE2__)
    // Without SSE2, OfQuad itself calls OfSmall, so an unguarded shortcut would recurse forever.
    if (count == 4) return OfQuad(corners, minArea, maxMitre, offsets);
#endif
    const auto n = static_cast<std::size_t>(count);
    constexpr std::size_t kLanes = 4 * ((kMaxSmall + 3) / 4) + 1;
    std::array<float, kLanes> x, y, ex, ey, ox, oy;
    Load(corners, n, x.data(), y.data());
    if (!OffsetsInLayout(x.data(), y.data(), n, minArea, maxMitre, ex.data(), ey.data(), ox.data(),
                         oy.data()))
        return false;
    for (std::size_t i = 0; i < n; ++i) offsets[i] = {ox[i], oy[i]};
    return true;
}

bool EdgeOffsets::Compute(const glm::vec2* corners, int count, float minArea, float maxMitre) {
    if (count < 3) return false;
    const auto n = static_cast<std::size_t>(count);
    // The size of x_ stands for all six vectors, which are resized together and only grow.
    if (x_.size() < Lanes(n))
        for (auto* v : {&x_, &y_, &ex_, &ey_, &ox_, &oy_}) v->resize(Lanes(n));
    Load(corners, n, x_.data(), y_.data());
    return OffsetsInLayout(x_.data(), y_.data(), n, minArea, maxMitre, ex_.data(), ey_.data(), ox_.data(),
                           oy_.data());
}

}  // namespace tk
