#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/DrawList.h"

namespace tk::testing {
namespace {

TEST(DrawListTest, ColoursRoundToTheNearestByteHalvesUp) {
    struct Case {
        float channel;
        uint8_t byte;
    };
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {0.5f / 255.0f, 1},  // exactly half a step rounds up
        {0.49f / 255.0f, 0},
        {128.5f / 255.0f, 129},
        {0.5f, 128},  // 127.5
        {-0.3f, 0},   // out of range is clamped
        {7.0f, 255},
        {-0.0f, 0},
        {std::numeric_limits<float>::infinity(), 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},  // a broken fade: nothing, not garbage
    };
    for (const Case& c : cases) {
        // Both conversions run over the same table, so they cannot drift apart. For example, 0.5 *
        // 255 is 127.5, which must give 128 from each.
        EXPECT_EQ(ToRgba8({c.channel, 0, 0, 1}).r, c.byte) << c.channel;
        EXPECT_EQ(ToByte(c.channel), c.byte) << c.channel;
    }
}

TEST(DrawListTest, ACommandStartsOnlyWhenTheStateChanges) {
    DrawList list;
    const glm::vec2 tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    list.AddConvex(tri, 3, {});
    // Switching away and back with nothing drawn in between keeps the command.
    list.SetTexture(7);
    list.SetTexture(kNoTexture);
    list.SetClip({1, 2, 3, 4});
    list.SetClip({});
    list.AddConvex(tri, 3, {});
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].indexCount, 6u);

    list.SetClip({0, 0, 50, 50});
    DrawList::Room room = list.Append(3, 3);
    for (uint32_t k = 0; k < 3; ++k) {
        room.vertices[k] = {tri[k], {}, {0, 0}};
        // Indices count from the start of the whole list, not from the reserved room. Two
        // triangles came before, so firstVertex is 6 and these are 6, 7 and 8.
        room.indices[k] = room.firstVertex + k;
    }
    list.AddImage(9, {0, 0}, {5, 5}, {});
    list.AddConvex(tri, 3, {});  // back to the clipped colour command, after the image
    ASSERT_EQ(list.commands().size(), 4u);
    EXPECT_EQ(list.commands()[1].clip, (ClipRect{0, 0, 50, 50}));
    EXPECT_EQ(list.commands()[1].indexCount, 3u);
    EXPECT_EQ(list.commands()[2].texture, 9u);
    EXPECT_EQ(list.commands()[3].texture, kNoTexture);
    EXPECT_EQ(list.indices()[6], 6u) << "the appended triangle's first vertex";
    EXPECT_EQ(list.vertices().size(), 3u + 3u + 3u + 4u + 3u);

    // The 50 by 50 clip is still set here, so Clear must reset the state as well as the geometry.
    list.Clear();
    list.AddConvex(tri, 3, {});
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_FALSE(list.commands()[0].clip.enabled());
}

}  // namespace
}  // namespace tk::testing
