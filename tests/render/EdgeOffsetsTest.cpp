/*
 * Holds EdgeOffsets to a plain scalar version of the same arithmetic. PlainOffsets gives the
 * expected offsets for a set of polygons, and both Compute and OfSmall must give the same bits.
 * Two further tests do not depend on that reference: one checks the offsets of a square against
 * known numbers, the other the shapes that must be refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "render/EdgeOffsets.h"

namespace tk::testing {
namespace {

// The offsets written plainly, one corner at a time: what the four-at-a-time code must match to
// the bit, whatever the number of corners.
bool PlainOffsets(const std::vector<glm::vec2>& p, float minArea, float maxMitre,
                  std::vector<glm::vec2>& out) {
    const int n = static_cast<int>(p.size());
    if (n < 3) return false;
    float area = 0;
    // The shoelace sum, which is twice the signed area: the square from 10 to 60 gives 5000. It is
    // positive for counter-clockwise corners with y up, and minArea is compared with this doubled
    // value.
    for (int i = 0; i < n; ++i) area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    if (std::abs(area) < minArea) return false;
    // Turns the normals round for clockwise corners, so that they point outwards whichever way the
    // polygon was listed.
    const float outward = area > 0 ? 1.0f : -1.0f;
    auto edgeNormal = [outward](glm::vec2 a, glm::vec2 b) {
        const glm::vec2 d = b - a;
        const float len = glm::length(d);
        // An edge without length has no direction and would divide by zero, so it adds nothing to
        // its two corners. Keep the order of operations: dividing first and multiplying afterwards
        // rounds differently from other ways of writing it, and the results are compared bit by
        // bit.
        return len < 1e-6f ? glm::vec2(0.0f) : glm::vec2(d.y, -d.x) * (outward / len);
    };
    out.clear();
    for (int i = 0; i < n; ++i) {
        glm::vec2 normal = edgeNormal(p[(i + n - 1) % n], p[i]) + edgeNormal(p[i], p[(i + 1) % n]);
        const float len2 = glm::dot(normal, normal);
        // The sum of two unit normals, scaled by 2 / len2, moves both edges out by exactly 1. At a
        // right angle the sum is (-1, -1), len2 is 2 and the factor 1. Sharp corners have a small
        // len2 and would shoot far out, so maxMitre limits the factor. Where the normals cancel,
        // the sum is left as it is.
        if (len2 > 1e-6f) normal *= std::min(2.0f / len2, maxMitre);
        out.push_back(normal);
    }
    return true;
}

// Corners at equal steps of angle, counter-clockwise with y up; unequal radii give an ellipse.
std::vector<glm::vec2> Polygon(int corners, glm::vec2 centre, glm::vec2 radii, float turn) {
    std::vector<glm::vec2> p;
    for (int i = 0; i < corners; ++i) {
        const float a = turn + glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(corners);
        p.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * radii);
    }
    return p;
}

// Compares the bits because == would let 0.0 pass for -0.0 and would call two identical NaNs
// different.
bool SameBits(glm::vec2 a, glm::vec2 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
}

struct Case {
    const char* what;
    std::vector<glm::vec2> corners;
};

TEST(EdgeOffsetsTest, FourAtATimeMatchesThePlainArithmeticToTheBit) {
    std::vector<glm::vec2> reversed = Polygon(7, {300, 200}, {40, 25}, 0.3f);
    std::reverse(reversed.begin(), reversed.end());
    // The corner counts include multiples of four (4, 12, 16, 100) and counts that leave one or
    // three corners over (5, 3, 7), so that the end of a four-at-a-time loop is tested too.
    const Case cases[] = {
        {"a square", {{10, 10}, {60, 10}, {60, 60}, {10, 60}}},
        {"a square the other way round", {{10, 10}, {10, 60}, {60, 60}, {60, 10}}},
        {"a skewed quad far from the origin",
         {{1203.7f, -88.1f}, {1260.2f, -80.4f}, {1251.9f, -20.6f}, {1199.3f, -31.7f}}},
        {"a needle: the mitre is capped", {{0, 0}, {100, 0.5f}, {100, 1.5f}, {0, 0.7f}}},
        {"a repeated corner: an edge with no direction", {{5, 5}, {50, 5}, {50, 5}, {5, 40}}},
        {"a triangle", {{0, 0}, {30, 0}, {12, 20}}},
        {"five corners", Polygon(5, {100, 100}, {30, 30}, 0.1f)},
        {"seven corners, clockwise", reversed},
        {"twelve corners", Polygon(12, {-50, 400}, {8, 3}, 0.0f)},
        {"sixteen corners", Polygon(16, {360, 640}, {200, 120}, 0.05f)},
        {"a rounded panel's hundred corners", Polygon(100, {360, 1100}, {200, 50}, 0.0f)},
    };
    for (const float maxMitre : {3.0f, 4.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::vector<glm::vec2> plain;
            ASSERT_TRUE(PlainOffsets(c.corners, 1e-6f, maxMitre, plain));
            const int n = static_cast<int>(c.corners.size());

            EdgeOffsets any;
            ASSERT_TRUE(any.Compute(c.corners.data(), n, 1e-6f, maxMitre));
            for (int i = 0; i < n; ++i)
                EXPECT_TRUE(SameBits(any[i], plain[static_cast<std::size_t>(i)])) << "corner " << i;

            // OfSmall takes at most kMaxSmall corners and writes into the caller's array, which
            // needs room for n offsets.
            if (n <= EdgeOffsets::kMaxSmall) {
                std::vector<glm::vec2> small(static_cast<std::size_t>(n));
                ASSERT_TRUE(EdgeOffsets::OfSmall(c.corners.data(), n, 1e-6f, maxMitre, small.data()));
                for (int i = 0; i < n; ++i)
                    EXPECT_TRUE(
                        SameBits(small[static_cast<std::size_t>(i)], plain[static_cast<std::size_t>(i)]))
                        << "corner " << i;
            }
        }
    }
}

TEST(EdgeOffsetsTest, EveryEdgeMovesOutByOne) {
    const std::vector<glm::vec2> square{{10, 10}, {60, 10}, {60, 60}, {10, 60}};
    EdgeOffsets offsets;
    ASSERT_TRUE(offsets.Compute(square.data(), 4, 1e-6f, 3.0f));
    // Corner 0 is the bottom left of a counter-clockwise square (y up): out is down and left.
    EXPECT_FLOAT_EQ(offsets[0].x, -1.0f);
    EXPECT_FLOAT_EQ(offsets[0].y, -1.0f);
    // Corner 2 is the opposite one, top right, so it moves up and to the right.
    EXPECT_FLOAT_EQ(offsets[2].x, 1.0f);
    EXPECT_FLOAT_EQ(offsets[2].y, 1.0f);
}

TEST(EdgeOffsetsTest, SliversAndTooFewCornersHaveNoOutside) {
    // Twice its area is 2 * 100 * 1e-7 = 2e-5, under the limit of 1e-4 passed below.
    const std::vector<glm::vec2> sliver{{0, 0}, {100, 0}, {100, 1e-7f}, {0, 1e-7f}};
    const std::vector<glm::vec2> two{{0, 0}, {10, 10}};
    std::vector<glm::vec2> out(4);
    EdgeOffsets offsets;
    EXPECT_FALSE(offsets.Compute(sliver.data(), 4, 1e-4f, 3.0f));
    EXPECT_FALSE(EdgeOffsets::OfSmall(sliver.data(), 4, 1e-4f, 3.0f, out.data()));
    EXPECT_FALSE(offsets.Compute(two.data(), 2, 1e-6f, 3.0f));
    EXPECT_FALSE(EdgeOffsets::OfSmall(two.data(), 2, 1e-6f, 3.0f, out.data()));
}

}  // namespace
}  // namespace tk::testing
