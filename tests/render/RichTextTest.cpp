/*
 * Feeds label markup to ParseRichText and compares the runs it yields, in order, with a table of
 * expected text, size, colour, weight and line start. Each case starts from the same base style,
 * so a run that differs from it shows which tag was in force there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/RichText.h"

namespace tk {
namespace {

struct ExpectedRun {
    std::string text;
    float size;
    uint32_t rgb;
    bool bold;
    // True for a run that follows a newline; the first run of a label has false.
    bool startsLine;
};

struct RichTextCase {
    const char* source;
    bool rich;
    std::vector<ExpectedRun> runs;
};

uint32_t Rgb(const Color& c) {
    // Adding a half rounds to the nearest step: a channel that comes out as 209.99 gives 210,
    // where truncation alone would give 209.
    auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

class RichTextTest : public ::testing::TestWithParam<RichTextCase> {};

TEST_P(RichTextTest, SplitsIntoStyledRuns) {
    const RichTextCase& c = GetParam();
    std::vector<TextRun> runs;
    ParseRichText(c.source, c.rich, TextStyle{36, Color::FromHex(0xFFFFFF), false}, runs);
    // Stops on a different count, since the loop indexes c.runs by the positions in runs.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.source;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(std::string(runs[i].text), c.runs[i].text) << c.source << " run " << i;
        EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size) << c.source << " run " << i;
        EXPECT_EQ(Rgb(runs[i].color), c.runs[i].rgb) << c.source << " run " << i;
        EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.source << " run " << i;
        EXPECT_EQ(runs[i].startsLine, c.runs[i].startsLine) << c.source << " run " << i;
    }
}

// Tags and the newline split the text and are left out of the runs: the $1.5K case gives a
// coloured run, then /s back in the base colour. With rich false the tags stay in the text.
INSTANTIATE_TEST_SUITE_P(
    Labels, RichTextTest,
    ::testing::Values(
        RichTextCase{"+$25", true, {{"+$25", 36, 0xFFFFFF, false, false}}},
        RichTextCase{"Level <b>12</b>",
                     true,
                     {{"Level ", 36, 0xFFFFFF, false, false}, {"12", 36, 0xFFFFFF, true, false}}},
        RichTextCase{"<color=#ffd23f>$1.5K</color>/s",
                     true,
                     {{"$1.5K", 36, 0xFFD23F, false, false}, {"/s", 36, 0xFFFFFF, false, false}}},
        RichTextCase{"<size=20>x</size><size=50><b>2</b></size>",
                     true,
                     {{"x", 20, 0xFFFFFF, false, false}, {"2", 50, 0xFFFFFF, true, false}}},
        RichTextCase{"OFFLINE\nEARNINGS",
                     true,
                     {{"OFFLINE", 36, 0xFFFFFF, false, false}, {"EARNINGS", 36, 0xFFFFFF, false, true}}},
        // Unreadable values vanish and keep the style; unknown tags and a lone '<' read as text.
        RichTextCase{"<color=teal>a</color><size=-3>b</size>",
                     true,
                     {{"a", 36, 0xFFFFFF, false, false}, {"b", 36, 0xFFFFFF, false, false}}},
        RichTextCase{"1 <3 <u>you</u>", true, {{"1 <3 <u>you</u>", 36, 0xFFFFFF, false, false}}},
        RichTextCase{"<b>bold</b> off", false, {{"<b>bold</b> off", 36, 0xFFFFFF, false, false}}},
        RichTextCase{"</b></b>text", true, {{"text", 36, 0xFFFFFF, false, false}}},
        RichTextCase{"", true, {}}));

}  // namespace
}  // namespace tk
