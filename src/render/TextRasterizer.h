#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tk {

// One line of text as pixels: white glyphs on transparent, so any colour can tint it later.
struct TextBitmap {
    int width = 0;
    int height = 0;              // the font's line height
    int ascent = 0;              // from the top of the bitmap down to the baseline
    std::vector<uint32_t> argb;  // 0xAARRGGBB, rows top to bottom
};

// Turns a string into pixels. The real one uses SDL_ttf; tests count calls with a stand-in.
class TextRasterizer {
  public:
    virtual ~TextRasterizer() = default;
    // False when nothing can be drawn (an empty string, a font that would not open).
    virtual bool Rasterize(std::string_view utf8, int pixelSize, bool bold, TextBitmap& out) = 0;
};

}  // namespace tk
