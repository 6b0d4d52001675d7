/*
 * Turns a UTF-8 string into a 32-bit ARGB bitmap through SDL_ttf. Construction settles the two
 * font paths and starts the library; after that, Rasterize fetches an open face from a cache keyed
 * by size and weight, renders the text with it and copies the pixels out. If the library did not
 * start, Rasterize returns false without touching a font.
 */
#include "app/sdl/TtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <filesystem>

#include "platform/Log.h"

namespace tk {

namespace {
// Sizes come and go with window resizes; past this many open faces we start over.
constexpr std::size_t kMaxOpenFonts = 48;
}  // namespace

std::string TtfTextRasterizer::DefaultFontPath() {
#ifdef TK_FONT_PATH
    return TK_FONT_PATH;
#else
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#endif
}

TtfTextRasterizer::TtfTextRasterizer(std::string regularFontPath) : regularPath_(std::move(regularFontPath)) {
    const std::filesystem::path regular(regularPath_);
    const std::filesystem::path bold =
        regular.parent_path() / (regular.stem().string() + "-Bold" + regular.extension().string());
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined simply counts as
    // having no bold face.
    boldPath_ = std::filesystem::exists(bold, ec) ? bold.string() : std::string();
    initialised_ = TTF_Init() == 0;
    if (!initialised_)
        Log::Error(std::string("renderer: text is off, SDL_ttf did not start: ") + TTF_GetError());
}

TtfTextRasterizer::~TtfTextRasterizer() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    CloseFonts();
    if (initialised_) TTF_Quit();
}

void TtfTextRasterizer::CloseFonts() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
}

TTF_Font* TtfTextRasterizer::FontFor(int pixelSize, bool bold) {
    // Size and weight share one integer: 24 regular gives 48 and 24 bold gives 49, so no two pairs
    // collide.
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // This invalidates pointers returned earlier, so a caller must not keep one across calls.
    // Remembered failures count towards the limit and are forgotten here too.
    if (fonts_.size() >= kMaxOpenFonts) CloseFonts();
    const bool ownBoldFace = bold && !boldPath_.empty();
    TTF_Font* font = TTF_OpenFont(ownBoldFace ? boldPath_.c_str() : regularPath_.c_str(), pixelSize);
    if (!font) {
        if (!reported_) {
            reported_ = true;
            Log::Error("renderer: cannot open the font '" + regularPath_ + "': " + TTF_GetError());
        }
    } else {
        if (bold && !ownBoldFace) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A font that failed stays remembered as null, so we do not retry it every frame.
    fonts_[key] = font;
    return font;
}

bool TtfTextRasterizer::Rasterize(std::string_view utf8, int pixelSize, bool bold, TextBitmap& out) {
    if (!initialised_ || utf8.empty() || pixelSize <= 0) return false;
    TTF_Font* font = FontFor(pixelSize, bold);
    if (!font) return false;
    scratch_.assign(utf8);
    // An embedded zero would end the string early for SDL_ttf; show what comes before it.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, scratch_.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return false;
    SDL_Surface* surface = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface) return false;
    }
    // Failures up to here return with `out` untouched; from now on its old contents are
    // overwritten.
    out.width = surface->w;
    out.height = surface->h;
    out.ascent = TTF_FontAscent(font);
    out.argb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    SDL_LockSurface(surface);
    // SDL may pad its rows, so pitch can exceed width × 4 bytes; copying row by row leaves `out`
    // tightly packed.
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(
            out.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width),
            static_cast<const uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
            static_cast<std::size_t>(out.width) * sizeof(uint32_t));
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return out.width > 0 && out.height > 0;
}

}  // namespace tk
