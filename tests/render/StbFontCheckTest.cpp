/*
 * Checks that StbTextRasterizer refuses damaged fonts with a logged reason and draws nothing from
 * them. One table of makers damages copies of the real DejaVu font, the other builds tiny fonts
 * with a single wrong field. Each maker's bytes go to LoadFont under a LogCapture, and Rasterize
 * is tried afterwards. The last two tests cover a font that loads but has a glyph too large to
 * draw, and a directory of stored fuzzing inputs. The byte helpers work on big-endian fields, as
 * TrueType stores them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "render/StbTextRasterizer.h"
#include "render/TinyFont.h"

namespace tk {
namespace {

using Face = StbTextRasterizer::Face;

// The font has to be installed at this path; the first test stops when it is not there.
const std::string kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that cannot be opened gives an empty vector, not an error, so callers have to check the
// size.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Damaged font buffers, each made from the real font.
struct BadFont {
    const char* name;
    // Takes the font by value, so each maker damages its own copy and the next one starts from
    // intact bytes.
    std::vector<uint8_t> (*make)(std::vector<uint8_t> good);
    // A part of the log line that the refusal has to contain; it proves that the intended check
    // stopped the font and not an earlier one.
    const char* reason;
};

// Writes the highest byte first: 0x12345678 becomes 12 34 56 78. The four bytes must already
// exist, as the vector is not grown.
void Put32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The table directory entry of `tag`, or the end when there is none.
std::size_t TableRecord(const std::vector<uint8_t>& bytes, const char* tag) {
    // The table count is in bytes 4 and 5. Records of 16 bytes follow the 12-byte header, so the
    // third one starts at 12 + 16 * 2 = 44.
    const std::size_t count = static_cast<std::size_t>(bytes[4] << 8 | bytes[5]);
    for (std::size_t i = 0; i < count; ++i)
        if (std::memcmp(bytes.data() + 12 + 16 * i, tag, 4) == 0) return 12 + 16 * i;
    return bytes.size();
}

uint32_t Get32(const std::vector<uint8_t>& bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]);
}
uint32_t Get16(const std::vector<uint8_t>& bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at] << 8 | bytes[at + 1]);
}
void Put16(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<uint8_t>(value);
}
std::size_t TableStart(const std::vector<uint8_t>& bytes, const char* tag) {
    // A record holds the tag, a checksum, the offset and the length, four bytes each, so the
    // offset is 8 bytes in. The tag must be in the font, because the not-found result is not
    // tested here.
    return Get32(bytes, TableRecord(bytes, tag) + 8);
}

// Where the first glyph with at least `contours` contours begins (a composite when -1), and its
// index; DejaVu's glyph index is in long form.
std::pair<std::size_t, uint32_t> FirstGlyph(const std::vector<uint8_t>& bytes, int contours) {
    const std::size_t glyf = TableStart(bytes, "glyf"), loca = TableStart(bytes, "loca");
    // Starts after glyph 0, the missing-glyph box. The loop has no upper end, so the font must
    // contain a glyph that matches.
    for (uint32_t g = 1;; ++g) {
        const std::size_t start = glyf + Get32(bytes, loca + 4 * g);
        // Two equal neighbouring index entries mean a glyph without data, such as a space; reading
        // a header there would read the next glyph's.
        if (Get32(bytes, loca + 4 * g + 4) == Get32(bytes, loca + 4 * g)) continue;
        // The count is signed: 0xFFFF has to become -1, which marks a composite, and not 65,535
        // contours.
        const int found = static_cast<int16_t>(Get16(bytes, start));
        if (contours < 0 ? found < 0 : found >= contours) return {start, g};
    }
}

const BadFont kBadFonts[] = {
    {"nothing", [](std::vector<uint8_t>) { return std::vector<uint8_t>(); }, "too short"},
    {"a text file",
     [](std::vector<uint8_t>) {
         const std::string words = "this is not a font, it only ends in .ttf";
         return std::vector<uint8_t>(words.begin(), words.end());
     },
     "not a TrueType font"},
    {"only the header",
     [](std::vector<uint8_t> good) { return std::vector<uint8_t>(good.begin(), good.begin() + 12); },
     "table directory"},
    {"cut in the directory",
     [](std::vector<uint8_t> good) { return std::vector<uint8_t>(good.begin(), good.begin() + 100); },
     "table directory"},
    {"half a download",
     [](std::vector<uint8_t> good) {
         return std::vector<uint8_t>(good.begin(),
                                     good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
     },
     "past the end"},
    {"one byte short",
     [](std::vector<uint8_t> good) {
         // The directory still gives the old lengths, so a table that ran to the very end now
         // passes it by one byte.
         good.pop_back();
         return good;
     },
     "past the end"},
    {"sixty thousand tables",
     [](std::vector<uint8_t> good) {
         // 0xEA60 is 60,000; a directory of that many records would need 12 + 16 * 60,000 =
         // 960,012 bytes.
         good[4] = 0xEA;
         good[5] = 0x60;
         return good;
     },
     "table directory"},
    {"a table far away",
     [](std::vector<uint8_t> good) {
         // This offset is 256 short of 2^32, so adding the table's length in 32 bits would wrap
         // round to a small number and look as if it fitted.
         Put32(good, TableRecord(good, "glyf") + 8, 0xFFFFFF00u);
         return good;
     },
     "past the end"},
    {"no character map",
     [](std::vector<uint8_t> good) {
         // Only the tag changes, so the directory stays well formed and the refusal comes from the
         // table not being found.
         std::memcpy(good.data() + TableRecord(good, "cmap"), "xxxx", 4);
         return good;
     },
     "lacks a table"},
    {"a glyph index past its glyphs",
     [](std::vector<uint8_t> good) {
         const std::size_t loca = TableRecord(good, "loca");
         const uint32_t offset = static_cast<uint32_t>(good[loca + 8] << 24 | good[loca + 9] << 16 |
                                                       good[loca + 10] << 8 | good[loca + 11]);
         // Entry 3 is both the start of glyph 3 and the end of glyph 2.
         Put32(good, offset + 4 * 3, 0x7FFFFFF0u);  // DejaVu's index is in long form
         return good;
     },
     "glyph index"},
    {"a glyph whose points run past it",
     [](std::vector<uint8_t> good) {
         const auto [start, glyph] = FirstGlyph(good, 1);
         const std::size_t contours = Get16(good, start);
         // A simple glyph has a 10-byte header, then a two-byte end point for each contour, then
         // the instruction length. With one contour that length is at start + 12.
         Put16(good, start + 10 + 2 * contours, 0xFFFF);  // its instructions, longer than the glyph
         return good;
     },
     "points are cut short"},
    {"a glyph whose contours run backwards",
     [](std::vector<uint8_t> good) {
         const std::size_t start = FirstGlyph(good, 2).first;
         // The end points of the first two contours are at start + 10 and start + 12. Making them
         // equal leaves the second contour without points, which is why a glyph with at least two
         // is asked for.
         Put16(good, start + 12, Get16(good, start + 10));  // the second ends where the first does
         return good;
     },
     "contours run backwards"},
    {"a composite glyph made of itself",
     [](std::vector<uint8_t> good) {
         const auto [start, glyph] = FirstGlyph(good, -1);
         // In a composite the first part's flags are at start + 10 and its glyph index at start +
         // 12. Writing the glyph's own index there would make a reader that follows parts recurse
         // without end.
         Put16(good, start + 12, glyph);
         return good;
     },
     "contains itself"},
    {"kerning that points past its table",
     [](std::vector<uint8_t> good) {
         // Byte 8 of the GPOS header holds the offset of the lookup list, counted from the start
         // of the table.
         Put16(good, TableStart(good, "GPOS") + 8, 0xFFFF);
         return good;
     },
     "kerning points outside"},
    {"an outline font of the other kind",
     [](std::vector<uint8_t> good) {
         // This signature announces PostScript outlines instead of TrueType ones; the rest of the
         // file is unchanged.
         std::memcpy(good.data(), "OTTO", 4);
         return good;
     },
     "not a TrueType font"},
};

TEST(StbTextRasterizerFonts, BadFontBytesAreRefusedAndTheFontBeforeStays) {
    const std::vector<uint8_t> good = ReadBytes(kRegularPath);
    // Without the real font the makers would cut and index bytes that do not exist, so the test
    // ends here.
    ASSERT_GT(good.size(), 100000u);
    for (const BadFont& bad : kBadFonts) {
        SCOPED_TRACE(bad.name);
        StbTextRasterizer fresh;
        // Created before LoadFont so that it is there when the refusal is logged, and anew for
        // each case so that an earlier reason cannot satisfy this one.
        LogCapture log;
        EXPECT_FALSE(fresh.LoadFont(Face::Regular, bad.make(good)));
        EXPECT_TRUE(log.Contains("regular font is refused"))
            << (log.Lines().empty() ? "" : log.Lines().back());
        EXPECT_TRUE(log.Contains(bad.reason)) << (log.Lines().empty() ? "" : log.Lines().back());
        EXPECT_FALSE(fresh.ready());
        TextBitmap bitmap;
        EXPECT_FALSE(fresh.Rasterize("Hello", 20, false, bitmap));

        // The second half starts from a working font: a refused load returns false but must leave
        // the earlier font in use, so the same text still draws.
        StbTextRasterizer loaded;
        ASSERT_TRUE(loaded.LoadFont(Face::Regular, good));
        EXPECT_FALSE(loaded.LoadFont(Face::Regular, bad.make(good)));
        EXPECT_TRUE(loaded.Rasterize("Hello", 20, false, bitmap));
    }
}

// A sound tiny font: the missing-glyph box, a square and a composite of it.
TinyFont SoundTinyFont() {
    TinyFont font;
    // The positions are the glyph indices that the makers below rely on: 0 is the box, 1 the
    // square, and 2 the composite, which places glyph 1 twice, the second time moved by 300 and
    // 100.
    font.glyphs = {TinyFont::Square(50, 0, 450, 700), TinyFont::Square(100, 0, 900, 800),
                   TinyFont::Composite({{1, 0, 0}, {1, 300, 100}})};
    return font;
}

struct BadTinyFont {
    const char* name;
    std::vector<uint8_t> (*make)();
    const char* reason;
};

// Each puts one field where stb_truetype, unchecked, reads past the buffer, converts a point that
// no 16-bit coordinate holds, or builds an outline of millions of points.
const BadTinyFont kBadTinyFonts[] = {
    {"a byte character map longer than its table",
     [] {
         TinyFont font = SoundTinyFont();
         font.characterMap = {0, 0, 0xFF, 0xFF, 0, 0};  // format 0, 65,535 bytes long
         // The table really has 6 + 256 = 262 bytes, the usual size of this format, with each
         // character mapped to glyph 1.
         font.characterMap.resize(6 + 256, 1);
         return font.Bytes();
     },
     "character map is cut short"},
    {"a part moved past 16 bits",
     [] {
         TinyFont font = SoundTinyFont();
         // The square reaches 900, and 900 + 32,000 = 32,900 is over the 16-bit limit of 32,767.
         font.glyphs[2] = TinyFont::Composite({{1, 32000, 0}});
         return font.Bytes();
     },
     "moves a part too far"},
    {"a part scaled past 16 bits",
     [] {
         TinyFont font = SoundTinyFont();
         font.glyphs[1] = TinyFont::Square(0, 0, 20000, 20000);
         // The scale has 14 fraction bits, so 0x7FFF is 32,767 / 16,384, just under 2, and 20,000
         // grows to almost 40,000.
         font.glyphs[2] = TinyFont::Composite({{1, 0, 0, 0x7FFF}});  // nearly twice its size
         return font.Bytes();
     },
     "moves a part too far"},
    {"a part moved past 16 bits two levels down",
     [] {
         TinyFont font = SoundTinyFont();
         // One level alone fits, 900 + 20,000 = 20,900; only with the second move does it reach
         // 40,900. The check therefore has to add up the moves through the nesting.
         font.glyphs[2] = TinyFont::Composite({{1, 20000, 0}});
         font.glyphs.push_back(TinyFont::Composite({{2, 20000, 0}}));
         return font.Bytes();
     },
     "moves a part too far"},
    {"composites that multiply their parts",
     [] {
         TinyFont font = SoundTinyFont();
         // 200 squares, and 200 of those: 40,000 squares for one character.
         font.glyphs[2] = TinyFont::Composite(std::vector<TinyFont::Part>(200, {1, 0, 0}));
         font.glyphs.push_back(TinyFont::Composite(std::vector<TinyFont::Part>(200, {2, 0, 0})));
         return font.Bytes();
     },
     "too large to draw"},
    {"a glyph count over the table directory",
     [] {
         // stb_truetype takes maxp at 0 for none and believes in 65,535 glyphs; read from there,
         // the count is that of the tables, seven, which this font's glyph index fits.
         TinyFont font = SoundTinyFont();
         while (font.glyphs.size() < 7) font.glyphs.push_back(TinyFont::Square(0, 0, 500, 500));
         std::vector<uint8_t> bytes = font.Bytes();
         // The glyph count is 4 bytes into maxp, so with the table at 0 it is read from bytes 4
         // and 5 of the file, where the number of tables is.
         TinyFont::Put32(bytes, TinyFont::Record(bytes, "maxp") + 8, 0);
         return bytes;
     },
     "over the table directory"},
    {"outlines over the table directory",
     [] {
         std::vector<uint8_t> bytes = SoundTinyFont().Bytes();
         // At offset 0 the glyph headers would be read from the font's own header and directory.
         TinyFont::Put32(bytes, TinyFont::Record(bytes, "glyf") + 8, 0);
         return bytes;
     },
     "over the table directory"},
};

TEST(StbTextRasterizerFonts, DamagedFieldsStbTrustsAreRefused) {
    {
        // The undamaged font has to load and draw first; otherwise the refusals below could come
        // from the way tiny fonts are built.
        StbTextRasterizer sound;
        ASSERT_TRUE(sound.LoadFont(Face::Regular, SoundTinyFont().Bytes()));
        TextBitmap bitmap;
        EXPECT_TRUE(sound.Rasterize("ABC", 24, false, bitmap));
    }
    for (const BadTinyFont& bad : kBadTinyFonts) {
        SCOPED_TRACE(bad.name);
        StbTextRasterizer text;
        LogCapture log;
        EXPECT_FALSE(text.LoadFont(Face::Regular, bad.make()));
        EXPECT_TRUE(log.Contains(bad.reason)) << (log.Lines().empty() ? "" : log.Lines().back());
        TextBitmap bitmap;
        EXPECT_FALSE(text.Rasterize("ABCD", 24, false, bitmap));
    }
}

TEST(StbTextRasterizerFonts, AGlyphClaimingAHugeBoxIsNotDrawnAndAsksForNoMemory) {
    // 16 units to the em at 24 pixels: a box of 65,535 units would be a picture of 98,302 pixels
    // a side, nine gigabytes, asked for before the line's size is compared with anything.
    TinyFont font;
    font.unitsPerEm = 16;
    font.glyphs = {TinyFont::Square(0, 0, 8, 12), TinyFont::Square(0, 0, 8, 12)};
    font.glyphs[1] = TinyFont::Header(1, -32768, -32768, 32767, 32767);
    const std::vector<uint8_t> square = TinyFont::Square(0, 0, 8, 12);
    // Drops the square's own 10-byte header and keeps its contour data, so the outline is sound
    // and only the box in the new header is false.
    font.glyphs[1].insert(font.glyphs[1].end(), square.begin() + 10, square.end());
    StbTextRasterizer text;
    // Loading succeeds here; the refusal belongs to Rasterize, where the pixel size is known.
    ASSERT_TRUE(text.LoadFont(Face::Regular, font.Bytes()));
    LogCapture log;
    TextBitmap bitmap;
    EXPECT_FALSE(text.Rasterize("A", 24, false, bitmap));
    EXPECT_TRUE(log.Contains("too large a picture"));
}

// What the font fuzzing found: every "crash-" input of the harness's seeds is refused, with a
// reason; the others load or not, and draw without reading outside them (under the sanitizers).
TEST(StbTextRasterizerFonts, TheFuzzingFindingsAreRefused) {
    const std::filesystem::path seeds = std::filesystem::path(TK_SOURCE_DIR) / "tests/fuzz/corpus/font";
    int findings = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        StbTextRasterizer text;
        LogCapture log;
        const bool loaded = text.LoadFont(Face::Regular, ReadBytes(entry.path().string()));
        // Searching from position 0 backwards can match only at the start, so this asks whether
        // the name begins with the prefix.
        if (name.rfind("crash-", 0) == 0) {
            ++findings;
            EXPECT_FALSE(loaded);
            EXPECT_TRUE(log.Contains("regular font is refused"));
        }
        TextBitmap bitmap;
        // Letter pairs, descenders and multibyte characters reach more of the font than plain text
        // would. The result is not checked, as either outcome is allowed.
        if (loaded) text.Rasterize("AV To $1.5K \xC3\x97 \xE2\x80\xA6 gjq", 24, false, bitmap);
    }
    // Keeps the test from passing on a directory that has lost its crash inputs, where the loop
    // would check nothing.
    EXPECT_GE(findings, 2);
}

}  // namespace
}  // namespace tk
