#pragma once

#include <map>
#include <string>

#include "render/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace tk {

// DejaVu Sans through SDL_ttf. Owns its share of SDL_ttf: initialises it when made and, after
// closing its fonts, lets go of it when destroyed.
class TtfTextRasterizer : public TextRasterizer {
  public:
    // The bold face is looked for beside the regular one ("DejaVuSans-Bold.ttf"); without it the
    // regular face is emboldened.
    explicit TtfTextRasterizer(std::string regularFontPath = DefaultFontPath());
    ~TtfTextRasterizer() override;
    TtfTextRasterizer(const TtfTextRasterizer&) = delete;
    TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

    bool Rasterize(std::string_view utf8, int pixelSize, bool bold, TextBitmap& out) override;
    bool ready() const { return initialised_; }

    static std::string DefaultFontPath();

  private:
    TTF_Font* FontFor(int pixelSize, bool bold);
    void CloseFonts();

    std::string regularPath_;
    std::string boldPath_;
    bool initialised_ = false;
    bool reported_ = false;
    std::map<int, TTF_Font*> fonts_;  // key: size × 2 + bold
    std::string scratch_;             // the string with its terminating zero, for SDL_ttf
};

}  // namespace tk
