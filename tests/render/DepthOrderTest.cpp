#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "render/DepthOrder.h"

namespace tk::testing {
namespace {

std::vector<uint32_t> Sorted(const std::vector<float>& depths) {
    DepthOrder order;
    for (float d : depths) order.Add(d);
    order.Sort();
    std::vector<uint32_t> faces;
    for (std::size_t i = 0; i < order.size(); ++i) faces.push_back(order.face(i));
    return faces;
}

// What the painter needs: farthest first, and faces at one depth in the order they were added.
std::vector<uint32_t> Expected(const std::vector<float>& depths) {
    std::vector<uint32_t> faces(depths.size());
    std::iota(faces.begin(), faces.end(), 0u);
    std::sort(faces.begin(), faces.end(),
              [&](uint32_t a, uint32_t b) { return depths[a] != depths[b] ? depths[a] > depths[b] : a < b; });
    return faces;
}

struct Case {
    const char* what;
    std::vector<float> depths;
};

TEST(DepthOrderTest, FarthestFirstAndTiesInTheOrderAdded) {
    const Case cases[] = {
        {"nothing", {}},
        {"one", {3.0f}},
        {"near to far", {1.0f, 2.0f, 3.0f}},
        {"ties keep their order", {5.0f, 2.0f, 5.0f, 2.0f, 5.0f}},
        {"behind the camera and in front", {-4.0f, 3.0f, -0.5f, 0.25f, -1e30f}},
        {"+0 and -0 are one depth", {0.0f, -0.0f, 0.0f, -0.0f, 1.0f}},
        {"values a bit apart", {100.0f, 100.00001f, 99.99999f, 100.0f}},
    };
    for (const Case& c : cases) EXPECT_EQ(Sorted(c.depths), Expected(c.depths)) << c.what;
}

TEST(DepthOrderTest, AFrameOfFacesSortsAsTheComparisonWould) {
    // Depths as a frame has them: a few hundred units, many repeated (faces of one box share a
    // farthest corner), spread over every digit the sort looks at.
    std::vector<float> depths;
    uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1664525u + 1013904223u;
        depths.push_back(i > 0 && i % 7 == 0 ? depths[static_cast<std::size_t>(i / 2)]
                                             : static_cast<float>(x >> 8) / 65536.0f - 40.0f);
    }
    EXPECT_EQ(Sorted(depths), Expected(depths));
}

TEST(DepthOrderTest, ClearStartsAfresh) {
    DepthOrder order;
    order.Add(1.0f);
    order.Add(2.0f);
    order.Sort();
    order.Clear();
    order.Add(7.0f);
    order.Add(9.0f);
    order.Sort();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order.face(0), 1u);
    EXPECT_EQ(order.face(1), 0u);
}

}  // namespace
}  // namespace tk::testing
