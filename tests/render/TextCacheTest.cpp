/*
 * Checks that TextCache rasterizes a string once per size and weight, draws it from the same
 * texture afterwards, and frees textures that are no longer used. CountingRasterizer stands in for
 * font drawing and logs each request, while RecordingBackend shows which textures are alive. The
 * tests play frames by calling Get and then EndFrame, and compare the log with the live textures.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "render/RecordingBackend.h"
#include "render/RenderBackend.h"
#include "render/TextCache.h"

namespace tk {
namespace {

// Renders every string as a 10 × 12 block per character, and keeps a log of what it was asked for.
class CountingRasterizer : public TextRasterizer {
  public:
    bool Rasterize(std::string_view utf8, int pixelSize, bool bold, TextBitmap& out) override {
        // Logged before the failure check, so refused attempts count too. A bold "101" at size 40
        // reads "101/40b".
        calls.push_back(std::string(utf8) + "/" + std::to_string(pixelSize) + (bold ? "b" : ""));
        if (fail) return false;
        // The width counts bytes, which equals characters for the ASCII strings used here: "$1.2K"
        // gives 50.
        out.width = 10 * static_cast<int>(utf8.size());
        out.height = 12;
        out.ascent = 9;
        out.argb.assign(static_cast<std::size_t>(out.width * out.height), 0xFFFFFFFFu);
        return true;
    }
    std::vector<std::string> calls;
    bool fail = false;
};

class TextCacheTest : public ::testing::Test {
  protected:
    RecordingBackend backend;
    CountingRasterizer rasterizer;
    // Declared after the backend and rasterizer it is built on, so it is destroyed before them.
    TextCache cache{backend, rasterizer, 60};

    void Frames(int n) {
        for (int i = 0; i < n; ++i) cache.EndFrame();
    }
};

TEST_F(TextCacheTest, AStringIsRenderedOnceAndDrawnFromItsTextureAfterwards) {
    const CachedText* first = cache.Get("$1.2K", 36, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 50);
    for (int frame = 0; frame < 100; ++frame) {
        // Reading first on every pass also requires the returned pointer to stay valid across Get
        // and EndFrame.
        EXPECT_EQ(cache.Get("$1.2K", 36, true)->texture, first->texture);
        cache.EndFrame();
    }
    EXPECT_EQ(rasterizer.calls.size(), 1u);
}

TEST_F(TextCacheTest, ANewStringSizeOrWeightIsRenderedAgain) {
    cache.Get("100", 36, false);
    cache.Get("101", 36, false);
    cache.Get("101", 40, false);
    cache.Get("101", 40, true);
    cache.Get("101", 40, true);
    EXPECT_EQ(rasterizer.calls, (std::vector<std::string>{"100/36", "101/36", "101/40", "101/40b"}));
    EXPECT_EQ(backend.live.size(), 4u);
}

TEST_F(TextCacheTest, StringsNoLongerDrawnAreLetGoAndTheirTexturesDestroyed) {
    for (int value = 0; value < 10; ++value) {
        // A counting label: each frame a new string, and "Level 3" shown all along.
        cache.Get(std::to_string(value), 36, false);
        cache.Get("Level 3", 30, true);
        cache.EndFrame();
    }
    // Ten numbers and "Level 3": after only ten frames nothing has been dropped yet.
    EXPECT_EQ(cache.size(), 11u);
    // Twice the 60 handed to the cache, with only "Level 3" still asked for.
    for (int frame = 0; frame < 120; ++frame) {
        cache.Get("Level 3", 30, true);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(backend.live.size(), 1u);
    EXPECT_EQ(rasterizer.calls.size(), 11u) << "the label shown all along was never rendered again";
}

TEST_F(TextCacheTest, EmptyOrUndrawableStringsGiveNoTextureAndAreNotRetried) {
    EXPECT_EQ(cache.Get("", 36, false), nullptr);
    EXPECT_TRUE(rasterizer.calls.empty());
    rasterizer.fail = true;
    EXPECT_EQ(cache.Get("broken", 36, false), nullptr);
    EXPECT_EQ(cache.Get("broken", 36, false), nullptr);
    // Two requests but one attempt: the failure itself is remembered.
    EXPECT_EQ(rasterizer.calls.size(), 1u);
    EXPECT_TRUE(backend.live.empty());
}

TEST_F(TextCacheTest, AbsurdSizesAreClampedRatherThanPassedOn) {
    cache.Get("x", -5, false);
    cache.Get("y", 100000, false);
    // Sizes are held to 1 through 512 before the rasterizer sees them.
    EXPECT_EQ(rasterizer.calls, (std::vector<std::string>{"x/1", "y/512"}));
}

TEST(TextCacheLifetimeTest, DestroyingTheCacheDestroysItsTextures) {
    RecordingBackend backend;
    CountingRasterizer rasterizer;
    {
        // The inner scope ends the cache while the backend is still there to be inspected.
        TextCache cache(backend, rasterizer);
        cache.Get("a", 10, false);
        cache.Get("b", 10, false);
        EXPECT_EQ(backend.live.size(), 2u);
    }
    EXPECT_TRUE(backend.live.empty());
}

}  // namespace
}  // namespace tk
