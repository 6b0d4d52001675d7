/*
 * Tests the scanner that gathers characters from string literals, then uses it on the game's own
 * sources to check the fonts cut down for the browser. For each font test the fixture runs the
 * cutting script into a temporary folder and removes it afterwards. One test looks up every
 * gathered character in both faces; the other compares text drawn with the cut font and with the
 * whole one, pixel for pixel.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "render/GameTextCharacters.h"
#include "render/StbTextRasterizer.h"

namespace tk {
namespace {

namespace fs = std::filesystem;
using Face = StbTextRasterizer::Face;

// At least four digits, padded with zeros: 0xD7 becomes U+00D7.
std::string Hex(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

TEST(GameTextCharacters, FindsTheCharactersOfStringLiteralsOnly) {
    struct Case {
        const char* name;
        const char* source;
        std::u32string expected;
    };
    // Controls are not expected even when written as escapes: the second case holds a tab, and
    // both \x41 and \101 are the letter A, so three characters remain.
    const Case cases[] = {
        {"a plain literal", R"(label("Car"))", U"Car"},
        {"escapes", R"x(s = "\u00D7" "\x41" "\101\t\"";)x", U"\"A\u00D7"},
        {"a UTF-8 literal", "s = \"\xE2\x80\xA6\";", U"\u2026"},
        {"comments are not shown", "// \"\xC3\x97\"\n/* \"\xE2\x86\x92\" */ x = \"b\";", U"b"},
        {"character literals and digit separators", "c = '\"'; n = 1'000'000; s = \"k\";", U"k"},
        {"a raw string", "s = R\"tk(\xC2\xA3 \")tk\";", U" \"\u00A3"},
        {"R and a quote inside a literal start nothing", "x = \"Pillar R\"; y = \"(\";", U"Pillar R("},
    };
    for (const Case& c : cases) {
        CharacterPlaces found;
        CollectLiteralCharacters(c.source, "x.cpp", found);
        std::u32string seen;
        for (const auto& [character, where] : found) seen += character;
        // The scanner's result is read in ascending order and holds each character once. Passing
        // the expected text through a set gives it the same form, so a case may list its
        // characters in any order.
        const std::set<char32_t> distinct(c.expected.begin(), c.expected.end());
        const std::u32string expected(distinct.begin(), distinct.end());
        EXPECT_EQ(seen, expected) << c.name;
    }
}

// The browser downloads DejaVu cut down to the game's characters. A label with a character the
// cut left out would show a box there, and only in the browser: this runs the cutting script and
// checks every character of the game's string literals against what it made.
class FontSubsetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (std::system("command -v pyftsubset >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "pyftsubset (Debian package fonttools) is not installed";
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process share the name, so leftovers are removed first.
        folder = fs::temp_directory_path() / ("tk-subset-fonts-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        const std::string command = std::string("bash '") + TK_SOURCE_DIR + "/scripts/subset-fonts.sh' '" +
                                    folder.string() + "' >'" + (folder.string() + ".out") + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    void TearDown() override {
        // With an error code these calls report a failure instead of throwing, so cleaning up
        // cannot fail a test.
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::remove(folder.string() + ".out", ec);
    }
    fs::path folder;
};

TEST_F(FontSubsetTest, EveryCharacterOfTheGamesTextsIsInBothFaces) {
    StbTextRasterizer subset;
    ASSERT_TRUE(subset.LoadFontFile(Face::Regular, (folder / "DejaVuSans.ttf").string()));
    ASSERT_TRUE(subset.LoadFontFile(Face::Bold, (folder / "DejaVuSans-Bold.ttf").string()));
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        EXPECT_LT(fs::file_size(folder / name), 40u * 1024u) << name << " is meant to be a few tens of KB";

    CharacterPlaces characters = CollectLiteralCharacters(fs::path(TK_SOURCE_DIR) / "src");
    // Money, levels and timers are made of these whatever the literals hold.
    for (char32_t c = 0x20; c < 0x7F; ++c) characters.emplace(c, "printable ASCII");
    // A scan that found nothing would leave only ASCII to check, and the loop would pass without
    // testing the special characters.
    ASSERT_TRUE(characters.count(U'\u00D7')) << "the tap button's badge was not found: the scan is broken";
    for (const auto& [character, where] : characters) {
        EXPECT_TRUE(subset.HasGlyph(Face::Regular, character))
            << Hex(character) << " (used in " << where
            << ") is missing from the regular subset; add it to scripts/subset-fonts.sh";
        EXPECT_TRUE(subset.HasGlyph(Face::Bold, character))
            << Hex(character) << " (used in " << where
            << ") is missing from the bold subset; add it to scripts/subset-fonts.sh";
    }
}

TEST_F(FontSubsetTest, TheSubsetDrawsAsTheWholeFontKerningIncluded) {
    StbTextRasterizer subset((folder / "DejaVuSans.ttf").string());
    StbTextRasterizer whole("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(subset.ready());
    ASSERT_TRUE(whole.ready());
    // The 2 stands in a literal of its own because a hex escape takes every hex digit that
    // follows, and \x972 would not fit in a byte.
    for (const char* s : {"AV Tollkeeper",
                          "$12.5K \xC3\x97"
                          "2",
                          "LEVEL 45 To Ty"}) {
        for (const bool bold : {false, true}) {
            TextBitmap a, b;
            ASSERT_TRUE(whole.Rasterize(s, 33, bold, a));
            ASSERT_TRUE(subset.Rasterize(s, 33, bold, b));
            EXPECT_EQ(a.width, b.width) << s;
            EXPECT_EQ(a.height, b.height) << s;
            EXPECT_EQ(a.argb, b.argb) << s << (bold ? " bold" : "");
        }
    }
    // Equal pictures alone would not show that kerning works, since both fonts could be drawn
    // without it. A and V lean into each other, so the kerned pair must be narrower.
    TextBitmap kerned, loose;
    ASSERT_TRUE(subset.Rasterize("AV", 64, false, kerned));
    subset.SetKerning(false);
    ASSERT_TRUE(subset.Rasterize("AV", 64, false, loose));
    EXPECT_LT(kerned.width, loose.width) << "the subset lost its kerning";
}

}  // namespace
}  // namespace tk
