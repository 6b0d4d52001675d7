#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/TextRasterizer.h"

namespace tk {

// Text through stb_truetype, for builds without SDL_ttf (the browser). It lays a line out as the
// SDL_ttf rasterizer does, so that labels keep their size from one build to the other: the pixel
// size is the em, the line is as tall as the font's ascender to descender, rounded up, kerning
// applies, and glyphs that reach past the line grow the bitmap rather than being cut.
class StbTextRasterizer : public TextRasterizer {
  public:
    enum class Face { Regular, Bold };

    // Without fonts: nothing draws until one is loaded.
    StbTextRasterizer();
    // Reads the regular face from `regularFontPath` and the bold one from beside it
    // ("DejaVuSans-Bold.ttf"), as the SDL_ttf rasterizer does.
    explicit StbTextRasterizer(const std::string& regularFontPath);
    ~StbTextRasterizer() override;
    StbTextRasterizer(const StbTextRasterizer&) = delete;
    StbTextRasterizer& operator=(const StbTextRasterizer&) = delete;

    // False, with the reason in the log, when the bytes are not a font this can read; the face
    // loaded before stays. Without a bold face, bold text is the regular one thickened.
    bool LoadFont(Face face, std::vector<uint8_t> bytes);
    bool LoadFontFile(Face face, const std::string& path);

    bool Rasterize(std::string_view utf8, int pixelSize, bool bold, TextBitmap& out) override;
    bool ready() const;
    // Whether the face draws this character with a glyph of its own (not the missing-glyph box).
    bool HasGlyph(Face face, char32_t codepoint) const;
    // On by default; off only to see what kerning does.
    void SetKerning(bool on) { kerning_ = on; }

  private:
    struct Font;
    // One glyph drawn at one size and a quarter-pixel shift: its box around the pen position on the
    // baseline, and its coverage in `glyphPool_`.
    struct GlyphImage {
        int x0 = 0, y0 = 0, width = 0, height = 0;
        std::size_t offset = 0;
        bool tooLarge = false;  // a box no line could hold: not drawn, and its line is refused
    };
    struct Placed {
        int x = 0;  // the whole pixel of the pen position, from the line's start
        GlyphImage image;
    };
    GlyphImage GlyphImageOf(int face, int pixelSize, float scale, int glyph, int quarter);

    std::unique_ptr<Font> fonts_[2];
    bool kerning_ = true;
    // Reused from call to call, so that a string costs no allocation once they have grown.
    std::vector<char32_t> codepoints_;
    std::vector<Placed> placed_;
    std::vector<uint8_t> coverage_;
    std::unordered_map<uint64_t, GlyphImage> glyphCache_;  // key: size, glyph, quarter, face
    std::vector<uint8_t> glyphPool_;
};

}  // namespace tk
