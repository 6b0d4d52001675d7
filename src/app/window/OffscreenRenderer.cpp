/*
 * Draws frames into a memory surface without a window, then saves them as PNG or reads them back
 * pixel by pixel. The constructor builds the surface, renderer, backend, rasterizer and composer
 * in that order and stops at the first failure with the reason in `error_`. The composer comes
 * last, so its presence tells RenderFrame and SavePng that everything before it exists.
 */
#include "app/window/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "app/window/FrameComposer.h"
#include "app/window/ScreenFit.h"
#include "app/window/SdlBackend.h"
#include "app/window/TtfTextRasterizer.h"
#include "platform/BoundedInput.h"

namespace tk {

bool WritePng(SDL_Surface* surface, const std::string& file, std::string* error) {
    if (!surface) {
        if (error) *error = "no picture to write";
        return false;
    }
    if (IMG_SavePNG(surface, file.c_str()) != 0) {
        if (error) *error = "cannot write '" + QuotablePath(file) + "': " + IMG_GetError();
        return false;
    }
    return true;
}

OffscreenRenderer::OffscreenRenderer(const ScreenFit& screen) : screen_(screen) {
    // The software renderer needs no video subsystem; SDL only has to be up.
    if (SDL_WasInit(0) == 0 && SDL_Init(0) != 0) {
        error_ = std::string("SDL did not start: ") + SDL_GetError();
        return;
    }
    // RGBA32 means the bytes lie in memory as red, green, blue, alpha on any byte order, which
    // PixelAt relies on.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, screen_.outputPixels().x, screen_.outputPixels().y, 32,
                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        error_ = std::string("cannot make a picture surface: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
        return;
    }
    backend_ = std::make_unique<SdlBackend>(renderer_);
    rasterizer_ = std::make_unique<TtfTextRasterizer>();
    composer_ = std::make_unique<FrameComposer>(*backend_, *rasterizer_);
}

OffscreenRenderer::~OffscreenRenderer() {
    // Textures go before the renderer, fonts before SDL_ttf (inside the rasterizer).
    composer_.reset();
    backend_.reset();
    rasterizer_.reset();
    // The software renderer draws into the surface, so it has to go first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::RenderFrame(const World& world, const GameObject* canvas) {
    if (!composer_) return;
    composer_->Compose(world, canvas, screen_);
    composer_->Render();
    // SDL may queue drawing commands; without the flush the surface could still lack some of them
    // when it is saved or read.
    SDL_RenderFlush(renderer_);
}

bool OffscreenRenderer::SavePng(const std::string& file, std::string* error) const {
    if (!composer_) {
        if (error) *error = error_;
        return false;
    }
    return WritePng(surface_, file, error);
}

Rgba8 OffscreenRenderer::PixelAt(int x, int y) const {
    // A point outside the picture, or a missing surface, reads as transparent black.
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* row =
        static_cast<const uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace tk
