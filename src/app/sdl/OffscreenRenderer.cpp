#include "app/sdl/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <iostream>

#include "app/TextOutput.h"
#include "app/sdl/SdlBackend.h"
#include "app/sdl/TtfTextRasterizer.h"
#include "render/FrameComposer.h"
#include "render/ScreenFit.h"

namespace tk {

namespace {

// SDL_image writes a PNG through an SDL_RWops; this one appends to a string. SDL_image does not
// notice when a file's writes fail (a PNG to /dev/full "succeeds"): the whole picture is made in
// memory first and written as the dumps are, every failure told.
size_t AppendToString(SDL_RWops* stream, const void* bytes, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
    out->append(static_cast<const char*>(bytes), size * count);
    return count;
}

int CloseStringStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

bool WritePng(SDL_Surface* surface, const std::string& file, std::string* error) {
    if (!surface) {
        if (error) *error = "no picture to write";
        return false;
    }
    std::string png;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        if (error) *error = std::string("cannot make the picture: ") + SDL_GetError();
        return false;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->write = AppendToString;
    stream->close = CloseStringStream;
    stream->hidden.unknown.data1 = &png;
    if (IMG_SavePNG_RW(surface, stream, 1) != 0) {
        if (error) *error = std::string("cannot make the picture: ") + IMG_GetError();
        return false;
    }
    std::string why;
    if (!WriteTextOutput(file, png, std::cout, why)) {
        if (error) *error = why;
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
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::RenderFrame(const World& world, const GameObject* canvas) {
    if (!composer_) return;
    composer_->Compose(world, canvas, screen_);
    composer_->Render();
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
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* row =
        static_cast<const uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace tk
