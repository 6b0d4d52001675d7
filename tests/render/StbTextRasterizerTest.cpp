/*
 * Checks how StbTextRasterizer turns UTF-8 text into white ARGB bitmaps whose alpha holds the
 * glyph shapes, using DejaVu fonts installed on the system. The fixture tests start with both
 * faces loaded from memory and look at pixels, refusals, glyph reuse, missing glyphs, bold and
 * kerning. The other tests build the rasterizer from a path, to see unreadable files reported and
 * to hold line widths against SDL_ttf, first through TtfTextRasterizer without kerning, then
 * through SDL_ttf itself with kerning. Those comparisons feed a Spread, whose worst figures are
 * recorded and printed at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/sdl/TtfTextRasterizer.h"
#include "platform/Log.h"
#include "render/StbTextRasterizer.h"

#include <SDL_ttf.h>

namespace tk {
namespace {

using Face = StbTextRasterizer::Face;

const std::string kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A file that cannot be opened gives an empty vector rather than an error, so it is the LoadFont
// assertions that notice a missing font.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns -1 when the rasterizer refuses the text, a value no drawn line can have.
int Width(TextRasterizer& rasterizer, std::string_view text, int size, bool bold = false) {
    TextBitmap bitmap;
    return rasterizer.Rasterize(text, size, bold, bitmap) ? bitmap.width : -1;
}

// Alpha sits in the top 8 bits of a pixel, so the result runs from 0 to 255; a bitmap without
// pixels gives 0.
uint32_t MaxAlpha(const TextBitmap& bitmap) {
    uint32_t most = 0;
    for (const uint32_t pixel : bitmap.argb) most = std::max(most, pixel >> 24);
    return most;
}

class StbTextRasterizerTest : public ::testing::Test {
  protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs on with a face
    // missing.
    void SetUp() override {
        ASSERT_TRUE(text.LoadFont(Face::Regular, ReadBytes(kRegularPath)));
        ASSERT_TRUE(text.LoadFont(Face::Bold, ReadBytes(kBoldPath)));
    }
    StbTextRasterizer text;
    TextBitmap bitmap;
};

TEST_F(StbTextRasterizerTest, DrawsWhiteGlyphsOnTransparentAtTheFontsLineHeight) {
    ASSERT_TRUE(text.Rasterize("Hello", 20, false, bitmap));
    // DejaVu Sans at 20 px: ascender 1901 and descender -483 of 2048 units, rounded up.
    EXPECT_EQ(bitmap.height, 24);
    // 1901 * 20 / 2048 is 18.56, rounded up to 19, and 483 * 20 / 2048 is 4.72, rounded up to 5;
    // together they make the height of 24.
    EXPECT_EQ(bitmap.ascent, 19);
    EXPECT_NEAR(bitmap.width, 50, 1);
    // Has to be an ASSERT, since the loops below index the pixels by width and height.
    ASSERT_EQ(bitmap.argb.size(), static_cast<std::size_t>(bitmap.width * bitmap.height));
    // Transparent pixels must be white too: the colour is the same everywhere and only alpha tells
    // glyph from background.
    EXPECT_TRUE(std::all_of(bitmap.argb.begin(), bitmap.argb.end(),
                            [](uint32_t pixel) { return (pixel & 0xFFFFFFu) == 0xFFFFFFu; }));
    EXPECT_GE(MaxAlpha(bitmap), 250u);
    // The top row is above every letter and the bottom row below the baseline of "Hello".
    for (int x = 0; x < bitmap.width; ++x) {
        EXPECT_EQ(bitmap.argb[static_cast<std::size_t>(x)] >> 24, 0u) << "top row, column " << x;
        EXPECT_EQ(bitmap.argb[static_cast<std::size_t>((bitmap.height - 1) * bitmap.width + x)] >> 24, 0u)
            << "bottom row, column " << x;
    }
    // The "H" stands in the first columns and its stem reaches the baseline.
    const auto stem = [&](int x, int y) {
        return bitmap.argb[static_cast<std::size_t>(y * bitmap.width + x)] >> 24;
    };
    // Row ascent - 1, here 18, is the last one above the baseline. Taking the darkest of three
    // columns allows for the gap left of the stem and for its softened edges.
    EXPECT_GE(std::max({stem(1, bitmap.ascent - 1), stem(2, bitmap.ascent - 1), stem(3, bitmap.ascent - 1)}),
              200u);
}

TEST_F(StbTextRasterizerTest, RefusesWhatCannotBeDrawn) {
    StbTextRasterizer withoutFonts;
    EXPECT_FALSE(withoutFonts.ready());
    EXPECT_FALSE(withoutFonts.Rasterize("Hello", 20, false, bitmap));
    EXPECT_FALSE(text.Rasterize("", 20, false, bitmap));
    // The length is given because a view made from the bare literal would stop at the leading zero
    // and be empty, repeating the case above.
    EXPECT_FALSE(text.Rasterize(std::string_view("\0abc", 4), 20, false, bitmap));
    EXPECT_FALSE(text.Rasterize("Hello", 0, false, bitmap));
    EXPECT_FALSE(text.Rasterize("Hello", -4, false, bitmap));
}

TEST_F(StbTextRasterizerTest, ALineTooLargeForAnyTextureIsRefusedNotAllocated) {
    LogCapture log;
    // A bold W is about as wide as the font size, so this line would be around 2000 * 512, or a
    // million, pixels across. The 200 at 20 px below come to about 4,000 and must still draw after
    // the refusal.
    EXPECT_FALSE(text.Rasterize(std::string(2000, 'W'), 512, true, bitmap));
    EXPECT_TRUE(log.Contains("too large"));
    EXPECT_TRUE(text.Rasterize(std::string(200, 'W'), 20, false, bitmap));
}

// Drawn glyphs are kept and reused; neither reuse nor the store starting over may change a pixel.
TEST_F(StbTextRasterizerTest, ALineDrawsTheSameAgainAfterManyOthers) {
    TextBitmap first, again, fresh;
    // The literal is split because a hex escape swallows every hex digit that follows: the 2 would
    // otherwise become part of \x97.
    ASSERT_TRUE(
        text.Rasterize("Tollkeeper $1.5K \xC3\x97"
                       "2",
                       28, false, first));
    std::string printable;
    for (char c = 0x20; c < 0x7F; ++c) printable += c;
    // 13 sizes in two weights with 95 printable characters each put 2,470 large characters between
    // the two drawings of the same line.
    for (int size = 100; size <= 220; size += 10)
        for (const bool bold : {false, true}) ASSERT_TRUE(text.Rasterize(printable, size, bold, bitmap));
    ASSERT_TRUE(
        text.Rasterize("Tollkeeper $1.5K \xC3\x97"
                       "2",
                       28, false, again));
    // A second rasterizer has drawn nothing yet, so its line shows what the glyphs look like
    // without any reuse.
    StbTextRasterizer other;
    ASSERT_TRUE(other.LoadFont(Face::Regular, ReadBytes(kRegularPath)));
    ASSERT_TRUE(
        other.Rasterize("Tollkeeper $1.5K \xC3\x97"
                        "2",
                        28, false, fresh));
    EXPECT_EQ(again.argb, first.argb);
    EXPECT_EQ(fresh.argb, first.argb);
    // A face loaded anew is drawn from, not the glyphs of the one before.
    ASSERT_TRUE(text.LoadFont(Face::Regular, ReadBytes(kBoldPath)));
    ASSERT_TRUE(
        text.Rasterize("Tollkeeper $1.5K \xC3\x97"
                       "2",
                       28, false, again));
    // The bold file now stands in as the regular face. Glyphs kept from the old face under the
    // same size and weight would make the two bitmaps equal.
    EXPECT_NE(again.argb, first.argb);
}

TEST_F(StbTextRasterizerTest, AnEmbeddedZeroEndsTheString) {
    TextBitmap ab;
    ASSERT_TRUE(text.Rasterize("ab", 20, false, ab));
    // The explicit length of 5 carries the zero and "cd" into the call; the result must match "ab"
    // in pixels, not just in width.
    ASSERT_TRUE(text.Rasterize(std::string_view("ab\0cd", 5), 20, false, bitmap));
    EXPECT_EQ(bitmap.width, ab.width);
    EXPECT_EQ(bitmap.argb, ab.argb);
}

TEST_F(StbTextRasterizerTest, AMissingGlyphDrawsTheFontsBox) {
    // DejaVu Sans has no Chinese; both characters fall back to the one missing-glyph box.
    EXPECT_FALSE(text.HasGlyph(Face::Regular, U'\u6F22'));
    EXPECT_TRUE(text.HasGlyph(Face::Regular, U'A'));
    TextBitmap other;
    ASSERT_TRUE(text.Rasterize("\xE6\xBC\xA2", 20, false, bitmap));  // 漢
    ASSERT_TRUE(text.Rasterize("\xE5\xAD\x97", 20, false, other));   // 字
    EXPECT_GT(bitmap.width, 5);
    EXPECT_GE(MaxAlpha(bitmap), 200u) << "the box has an outline";
    // Two different characters give identical pixels only if both are drawn as the same fallback
    // glyph.
    EXPECT_EQ(bitmap.argb, other.argb);
    // Broken UTF-8 draws too (as U+FFFD), it does not stop the line.
    for (const char* broken : {"\xC3",
                               "a\xFF"
                               "b",
                               "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF"})
        EXPECT_TRUE(text.Rasterize(broken, 20, false, bitmap)) << broken;
}

TEST_F(StbTextRasterizerTest, BoldIsWiderWithItsOwnFaceOrThickenedWithout) {
    const int regular = Width(text, "Level 15", 33);
    const int bold = Width(text, "Level 15", 33, true);
    EXPECT_GT(bold, regular);
    StbTextRasterizer regularOnly;
    // Loaded from bytes, this rasterizer has no path beside which a bold file could be found, so
    // bold has to be made from the regular face.
    ASSERT_TRUE(regularOnly.LoadFont(Face::Regular, ReadBytes(kRegularPath)));
    const int thickened = Width(regularOnly, "Level 15", 33, true);
    EXPECT_GT(thickened, regular);
    // Thickening may add less than a fifth to the width: a regular line of 100 pixels must stay
    // under 120.
    EXPECT_LT(thickened, regular * 6 / 5);
    TextBitmap plain, heavy;
    ASSERT_TRUE(regularOnly.Rasterize("l", 48, false, plain));
    ASSERT_TRUE(regularOnly.Rasterize("l", 48, true, heavy));
    // Sums alpha over the bitmap, so partly covered edge pixels count in proportion. The heavy "l"
    // must hold over a quarter more than the plain one.
    auto ink = [](const TextBitmap& b) {
        uint64_t sum = 0;
        for (const uint32_t pixel : b.argb) sum += pixel >> 24;
        return sum;
    };
    EXPECT_GT(ink(heavy), ink(plain) * 5 / 4);
}

TEST_F(StbTextRasterizerTest, KerningPullsAVTogether) {
    const int kerned = Width(text, "AV", 64);
    const int kernedH = Width(text, "HH", 64);
    // Kerning is on until switched off, so the widths above are the kerned ones. The switch must
    // also work for text that has already been drawn at this size.
    text.SetKerning(false);
    const int loose = Width(text, "AV", 64);
    EXPECT_LE(kerned, loose - 2);
    // "HH" is the control: it has no kerning to lose, so a change here would mean the switch
    // alters plain advances as well.
    EXPECT_EQ(Width(text, "HH", 64), kernedH);
}

TEST_F(StbTextRasterizerTest, AFontFromAFileDrawsAsTheSameBytesInMemory) {
    StbTextRasterizer fromFile(kRegularPath);
    ASSERT_TRUE(fromFile.ready());
    TextBitmap fromMemory;
    for (const bool bold : {false, true}) {
        // Only the regular path was given to fromFile. Equal bold pixels therefore prove that it
        // loaded the real bold face and did not thicken the regular one.
        ASSERT_TRUE(fromFile.Rasterize("$1.5K x2", 28, bold, bitmap));
        ASSERT_TRUE(text.Rasterize("$1.5K x2", 28, bold, fromMemory));
        EXPECT_EQ(bitmap.width, fromMemory.width);
        EXPECT_EQ(bitmap.argb, fromMemory.argb) << (bold ? "bold, found beside the regular face" : "regular");
    }
}

TEST(StbTextRasterizerFiles, AFontThatCannotBeReadIsReportedAndNothingDraws) {
    // A missing file, a directory and a device that never reaches its end: reading the last one
    // until end of file would not return.
    for (const std::string path : {"/nonexistent/DejaVuSans.ttf", "/tmp", "/dev/zero"}) {
        // A new capture for each path keeps an earlier path's message from satisfying the check.
        LogCapture log;
        StbTextRasterizer text(path);
        EXPECT_FALSE(text.ready()) << path;
        EXPECT_TRUE(log.Contains("cannot read the font '" + path + "'")) << path;
        TextBitmap bitmap;
        EXPECT_FALSE(text.Rasterize("Hello", 20, false, bitmap));
    }
}

// The browser's text must take as much room as the window's, or labels would wrap and shrink
// differently from one to the other.
const char* const kSampleStrings[] = {"A",
                                      "AV",
                                      "Hello",
                                      "$1.5K",
                                      "Level 15",
                                      "\xC3\x97"
                                      "2",
                                      "ij",
                                      "Tg",
                                      "Car speed",
                                      "1.23 AA/s",
                                      "Tap to speed up!",
                                      "WATCH",
                                      "00:59",
                                      "Toll Ty LT AW"};
// With 14 sample strings and two weights, these six sizes make 168 comparisons per test.
const int kSampleSizes[] = {12, 20, 28, 33, 48, 76};

// The two maxima are kept apart and may come from different lines: Add(50, 51) and then Add(400,
// 403) leave worst at 0.02 and worstPixels at 3. The expected width is a divisor and must not be
// zero.
struct Spread {
    double worst = 0;  // the largest width difference, as a fraction of SDL_ttf's
    int worstPixels = 0;
    int comparisons = 0;
    void Add(int expected, int actual) {
        worst = std::max(worst, std::abs(expected - actual) / static_cast<double>(expected));
        worstPixels = std::max(worstPixels, std::abs(expected - actual));
        ++comparisons;
    }
};

// The window's rasterizer does not kern: SDL_ttf leaves the script unnamed and HarfBuzz then finds
// no kerning in DejaVu. Without kerning the two rasterizers must agree: the same line height and
// baseline, widths within a pixel (1 % on long lines).
TEST(StbTextRasterizerBesideSdlTtf, WithoutKerningLinesComeOutAsTheWindowsDo) {
    TtfTextRasterizer ttf;
    ASSERT_TRUE(ttf.ready());
    StbTextRasterizer stb(TtfTextRasterizer::DefaultFontPath());
    ASSERT_TRUE(stb.ready());
    stb.SetKerning(false);
    Spread spread;
    int heightOff = 0;
    for (const int size : kSampleSizes) {
        for (const bool bold : {false, true}) {
            for (const char* s : kSampleStrings) {
                SCOPED_TRACE(std::string(s) + " at " + std::to_string(size) + (bold ? " bold" : ""));
                TextBitmap a, b;
                ASSERT_TRUE(ttf.Rasterize(s, size, bold, a));
                ASSERT_TRUE(stb.Rasterize(s, size, bold, b));
                // One pixel is allowed up to a width of 100, and 1 % beyond that, so a 400 pixel
                // line may differ by 4.
                EXPECT_LE(std::abs(a.width - b.width), std::max(1.0, 0.01 * a.width))
                    << a.width << " against " << b.width;
                EXPECT_EQ(a.height, b.height);
                EXPECT_EQ(a.ascent, b.ascent);
                spread.Add(a.width, b.width);
                heightOff =
                    std::max({heightOff, std::abs(a.height - b.height), std::abs(a.ascent - b.ascent)});
            }
        }
    }
    RecordProperty("worst_width_difference_percent", std::to_string(100 * spread.worst));
    std::printf("unkerned: %d lines, widths within %.2f %% (%d px), heights and ascents within %d px\n",
                spread.comparisons, 100 * spread.worst, spread.worstPixels, heightOff);
}

// With the Latin script named, SDL_ttf kerns DejaVu; stb_truetype's kerning must come out alike.
TEST(StbTextRasterizerBesideSdlTtf, WithKerningLinesComeOutAsSdlTtfKernsThem) {
    // This test calls SDL_ttf directly, so it starts the library itself and must close each font
    // before TTF_Quit.
    ASSERT_EQ(TTF_Init(), 0);
    StbTextRasterizer stb(TtfTextRasterizer::DefaultFontPath());
    ASSERT_TRUE(stb.ready());
    Spread spread;
    for (const int size : kSampleSizes) {
        for (const bool bold : {false, true}) {
            TTF_Font* font = TTF_OpenFont(bold ? kBoldPath.c_str() : kRegularPath.c_str(), size);
            ASSERT_NE(font, nullptr);
            // Light hinting fits glyphs to the pixel grid vertically only, which keeps the
            // horizontal measure close to the unhinted outlines.
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
            ASSERT_EQ(TTF_SetFontScriptName(font, "Latn"), 0);
            for (const char* s : kSampleStrings) {
                SCOPED_TRACE(std::string(s) + " at " + std::to_string(size) + (bold ? " bold" : ""));
                int expected = 0, height = 0;
                // Measures the line without drawing it; only the width is compared here.
                ASSERT_EQ(TTF_SizeUTF8(font, s, &expected, &height), 0);
                const int actual = Width(stb, s, size, bold);
                EXPECT_LE(std::abs(expected - actual), std::max(1.0, 0.01 * expected))
                    << expected << " against " << actual;
                spread.Add(expected, actual);
            }
            TTF_CloseFont(font);
        }
    }
    TTF_Quit();
    RecordProperty("worst_width_difference_percent", std::to_string(100 * spread.worst));
    std::printf("kerned: %d lines, widths within %.2f %% (%d px)\n", spread.comparisons, 100 * spread.worst,
                spread.worstPixels);
}

}  // namespace
}  // namespace tk
