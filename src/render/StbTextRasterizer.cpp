#include "render/StbTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "render/FontFileCheck.h"
#include "render/Utf8Decode.h"

// Our own private copy of stb_truetype: every function static to this file, so that it never
// meets the copy in Debian's libstb (which Dear ImGui links natively) and the browser build, which
// has no libstb, needs nothing more.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
// Its asserts guard forms the font check refuses, and one rounding case of its rasterizer that it
// survives (an edge a hair above the scanline, then clipped); a debug build must not abort on them.
#define STBTT_assert(x) ((void)0)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpedantic"
#if __has_include(<stb_truetype.h>)
#include <stb_truetype.h>
#else
#include <stb/stb_truetype.h>
#endif
#pragma GCC diagnostic pop

namespace tk {

namespace {

// Past these a line would be a texture no graphics card takes; such a string is refused.
constexpr int kMaxSide = 16384;
constexpr std::size_t kMaxPixels = 16u * 1024u * 1024u;
// No font the game ships comes near this; a path to something endless must not be read whole.
constexpr std::uintmax_t kMaxFontFileBytes = 32u * 1024u * 1024u;
// Drawn glyphs are kept for reuse up to about this much; past it the store starts over.
constexpr std::size_t kMaxCachedPixels = 4u * 1024u * 1024u;
constexpr std::size_t kMaxCachedGlyphs = 4096;

// FreeType's fixed-point steps, so that line metrics round as SDL_ttf's do: a 16.16 scale from
// the pixel size, design units scaled to 26.6 and rounded, then taken up to whole pixels.
int64_t MulFix(int64_t a, int64_t b) {
    const int64_t product = a * b;
    return product >= 0 ? (product + 0x8000) >> 16 : -((-product + 0x8000) >> 16);
}
int CeilPixels(int64_t value26_6) {
    return static_cast<int>((value26_6 + 63) >> 6);
}

const char* FaceName(StbTextRasterizer::Face face) {
    return face == StbTextRasterizer::Face::Bold ? "bold" : "regular";
}

}  // namespace

struct StbTextRasterizer::Font {
    std::vector<uint8_t> bytes;  // stb_truetype reads from here for as long as the font is open
    stbtt_fontinfo info{};
    int unitsPerEm = 0;
    int ascender = 0;
    int descender = 0;
};

StbTextRasterizer::StbTextRasterizer() = default;

StbTextRasterizer::StbTextRasterizer(const std::string& regularFontPath) {
    LoadFontFile(Face::Regular, regularFontPath);
    const std::filesystem::path regular(regularFontPath);
    const std::filesystem::path bold =
        regular.parent_path() / (regular.stem().string() + "-Bold" + regular.extension().string());
    std::error_code ec;
    if (std::filesystem::exists(bold, ec)) LoadFontFile(Face::Bold, bold.string());
}

StbTextRasterizer::~StbTextRasterizer() = default;

bool StbTextRasterizer::ready() const {
    return fonts_[0] != nullptr;
}

bool StbTextRasterizer::LoadFont(Face face, std::vector<uint8_t> bytes) {
    std::string why;
    if (!CheckTrueTypeFont(bytes, why)) {
        Log::Error(std::string("text: the ") + FaceName(face) + " font is refused: " + why);
        return false;
    }
    auto font = std::make_unique<Font>();
    font->bytes = std::move(bytes);
    if (!stbtt_InitFont(&font->info, font->bytes.data(), 0)) {
        Log::Error(std::string("text: the ") + FaceName(face) +
                   " font is refused: stb_truetype cannot open it");
        return false;
    }
    const auto* head = font->bytes.data() + font->info.head;
    font->unitsPerEm = head[18] << 8 | head[19];
    int lineGap = 0;
    stbtt_GetFontVMetrics(&font->info, &font->ascender, &font->descender, &lineGap);
    fonts_[face == Face::Bold ? 1 : 0] = std::move(font);
    glyphCache_.clear();
    glyphPool_.clear();
    return true;
}

bool StbTextRasterizer::LoadFontFile(Face face, const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec) || size > kMaxFontFileBytes) {
        Log::Error("text: cannot read the font '" + path + "'" + (ec ? ": " + ec.message() : std::string()));
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Log::Error("text: cannot read the font '" + path + "'");
        return false;
    }
    if (!LoadFont(face, std::move(bytes))) {
        Log::Error("text: the font that was refused is '" + path + "'");
        return false;
    }
    return true;
}

bool StbTextRasterizer::HasGlyph(Face face, char32_t codepoint) const {
    const Font* font = fonts_[face == Face::Bold ? 1 : 0].get();
    if (!font) return false;
    const int glyph = stbtt_FindGlyphIndex(&font->info, static_cast<int>(codepoint));
    return glyph > 0 && glyph < font->info.numGlyphs;
}

StbTextRasterizer::GlyphImage StbTextRasterizer::GlyphImageOf(int face, int pixelSize, float scale, int glyph,
                                                              int quarter) {
    const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(pixelSize)) << 24 |
                         static_cast<uint64_t>(glyph & 0xFFFF) << 8 |
                         static_cast<uint64_t>(quarter & 3) << 1 | static_cast<uint64_t>(face & 1);
    if (const auto it = glyphCache_.find(key); it != glyphCache_.end()) return it->second;
    const stbtt_fontinfo* info = &fonts_[face]->info;
    const float shift = static_cast<float>(quarter) / 4.0f;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(info, glyph, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
    GlyphImage image;
    // A glyph's box is its own claim, in design units up to 32,767 each way: a damaged one would
    // ask for gigabytes before a line's size is ever compared with the limits.
    const int64_t boxWidth = static_cast<int64_t>(x1) - x0, boxHeight = static_cast<int64_t>(y1) - y0;
    if (boxWidth > kMaxSide || boxHeight > kMaxSide ||
        (boxWidth > 0 && boxHeight > 0 && static_cast<uint64_t>(boxWidth * boxHeight) > kMaxPixels)) {
        image.tooLarge = true;
    } else if (x1 > x0 && y1 > y0) {
        image.x0 = x0;
        image.y0 = y0;
        image.width = x1 - x0;
        image.height = y1 - y0;
        image.offset = glyphPool_.size();
        glyphPool_.resize(image.offset +
                          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
        stbtt_MakeGlyphBitmapSubpixel(info, glyphPool_.data() + image.offset, image.width, image.height,
                                      image.width, scale, scale, shift, 0, glyph);
    }
    glyphCache_.emplace(key, image);
    return image;
}

bool StbTextRasterizer::Rasterize(std::string_view utf8, int pixelSize, bool bold, TextBitmap& out) {
    if (utf8.empty() || pixelSize <= 0 || !fonts_[0]) return false;
    const bool ownBoldFace = bold && fonts_[1];
    const Font& font = *fonts_[ownBoldFace ? 1 : 0];
    const stbtt_fontinfo* info = &font.info;
    // Without a bold face every glyph is smeared sideways by this many pixels, and advances by them.
    const int thicken =
        bold && !ownBoldFace ? std::max(1, static_cast<int>(std::lround(pixelSize / 24.0))) : 0;

    const int64_t yScale =
        (static_cast<int64_t>(pixelSize) * 64 * 65536 + font.unitsPerEm / 2) / font.unitsPerEm;
    const int ascent = CeilPixels(MulFix(font.ascender, yScale));
    const int lineHeight = CeilPixels(MulFix(static_cast<int64_t>(font.ascender) - font.descender, yScale));
    const float scale = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(pixelSize));

    DecodeUtf8(utf8, codepoints_);
    if (codepoints_.empty()) return false;

    if (glyphPool_.size() > kMaxCachedPixels || glyphCache_.size() > kMaxCachedGlyphs) {
        glyphCache_.clear();
        glyphPool_.clear();
    }

    // Where each glyph goes, and how far the ink reaches around the line. Glyphs are placed to a
    // quarter of a pixel, so that each is drawn once per size and quarter and then reused.
    placed_.clear();
    float pen = 0;
    int previous = -1;
    int inkLeft = 0, inkRight = 0, inkTop = 0, inkBottom = lineHeight;
    bool tooLarge = false;
    for (const char32_t codepoint : codepoints_) {
        int glyph = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
        if (glyph < 0 || glyph >= info->numGlyphs) glyph = 0;  // the font's own missing-glyph box
        if (kerning_ && previous >= 0)
            pen += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(info, previous, glyph));
        previous = glyph;
        const long quarters = std::lround(pen * 4.0f);
        Placed placed;
        placed.x = static_cast<int>(quarters >= 0 ? quarters / 4 : (quarters - 3) / 4);
        placed.image = GlyphImageOf(ownBoldFace ? 1 : 0, pixelSize, scale, glyph,
                                    static_cast<int>(quarters - 4L * placed.x));
        if (placed.image.tooLarge) {
            tooLarge = true;
            break;
        }
        int advance = 0, leftBearing = 0;
        stbtt_GetGlyphHMetrics(info, glyph, &advance, &leftBearing);
        pen += scale * static_cast<float>(advance) + static_cast<float>(thicken);
        const GlyphImage& image = placed.image;
        if (image.width > 0 && image.height > 0) {
            inkLeft = std::min(inkLeft, placed.x + image.x0);
            inkRight = std::max(inkRight, placed.x + image.x0 + image.width + thicken);
            inkTop = std::min(inkTop, ascent + image.y0);
            inkBottom = std::max(inkBottom, ascent + image.y0 + image.height);
        }
        placed_.push_back(placed);
    }
    // As SDL_ttf does: the line is as long as its advances (a lone space has a width) or its ink.
    const int right = std::max(inkRight, static_cast<int>(std::floor(pen)));
    const int64_t width = static_cast<int64_t>(right) - inkLeft;
    const int64_t height = static_cast<int64_t>(inkBottom) - inkTop;
    if (!tooLarge && (width <= 0 || height <= 0)) return false;
    if (tooLarge || width > kMaxSide || height > kMaxSide ||
        static_cast<std::size_t>(width * height) > kMaxPixels) {
        Log::Write("text: a line of " + std::to_string(codepoints_.size()) + " characters at size " +
                   std::to_string(pixelSize) + " would be too large a picture; it is not drawn");
        return false;
    }
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const int baseline = ascent - inkTop;

    coverage_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (const Placed& placed : placed_) {
        const GlyphImage& image = placed.image;
        const int gw = image.width, gh = image.height;
        if (gw <= 0 || gh <= 0) continue;
        const int left = placed.x + image.x0 - inkLeft;
        const int top = baseline + image.y0;
        for (int y = 0; y < gh; ++y) {
            const uint8_t* source =
                glyphPool_.data() + image.offset + static_cast<std::size_t>(y) * static_cast<std::size_t>(gw);
            uint8_t* row = coverage_.data() + static_cast<std::size_t>(top + y) * static_cast<std::size_t>(w);
            for (int x = 0; x < gw + thicken; ++x) {
                int value = 0;
                for (int k = 0; k <= thicken; ++k)
                    if (x - k >= 0 && x - k < gw) value = std::max<int>(value, source[x - k]);
                // Neighbouring glyphs that touch share their edge pixels: add, do not overwrite.
                uint8_t& target = row[left + x];
                target = static_cast<uint8_t>(std::min(255, target + value));
            }
        }
    }

    out.width = w;
    out.height = h;
    out.ascent = baseline;
    out.argb.resize(coverage_.size());
    for (std::size_t i = 0; i < coverage_.size(); ++i)
        out.argb[i] = static_cast<uint32_t>(coverage_[i]) << 24 | 0x00FFFFFFu;
    return true;
}

}  // namespace tk
