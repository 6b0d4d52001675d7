/*
 * Takes a screenshot by one of two routes. With a window attached, the frame is composed with the
 * window's own renderer into a temporary texture and read back; if that route cannot start, or no
 * window is attached, an OffscreenRenderer made for this one picture draws it. Both routes end in
 * WritePng.
 */
#include "app/sdl/Screenshot.h"

#include <SDL.h>

#include "app/sdl/OffscreenRenderer.h"
#include "content/Game.h"
#include "render/FrameComposer.h"
#include "render/ScreenFit.h"

namespace tk {

namespace {

// Borrowed pointers, both null while no window is attached. They must be detached before the
// renderer or the composer is destroyed, as nothing here keeps them alive.
struct WindowTarget {
    SDL_Renderer* renderer = nullptr;
    FrameComposer* composer = nullptr;
};
WindowTarget g_window;

// Renders into a texture of the screen's size and reads it back; false when this renderer cannot
// render into textures (the caller then falls back to the software path).
bool SaveFromWindow(const World& world, const GameObject* canvas, const ScreenFit& screen,
                    const std::string& file, std::string* error, bool& tried) {
    const int kWidth = screen.outputPixels().x;
    const int kHeight = screen.outputPixels().y;
    // Tells the caller what a false result means: still false here, nothing was drawn and the
    // software route may be used; once true, the result is final.
    tried = false;
    SDL_Renderer* renderer = g_window.renderer;
    if (!SDL_RenderTargetSupported(renderer)) return false;
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    if (!target) return false;
    tried = true;
    // The window may already be drawing into a target of its own, so it is remembered and put back
    // below.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target);
    g_window.composer->Compose(world, canvas, screen);
    g_window.composer->Render();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = false;
    if (!surface) {
        if (error) *error = std::string("cannot make a picture surface: ") + SDL_GetError();
    } else if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                    surface->pitch) != 0) {
        if (error) *error = std::string("cannot read the picture back: ") + SDL_GetError();
    } else {
        ok = WritePng(surface, file, error);
    }
    // Restored on success and failure alike, and before the texture is destroyed, so the renderer
    // is not left on a target that is gone.
    SDL_SetRenderTarget(renderer, previous);
    if (surface) SDL_FreeSurface(surface);
    SDL_DestroyTexture(target);
    return ok;
}

}  // namespace

void AttachWindowScreenshotTarget(SDL_Renderer* renderer, FrameComposer* composer) {
    g_window = {renderer, composer};
}

void DetachWindowScreenshotTarget() {
    g_window = {};
}

bool SaveScreenshot(const World& world, const GameObject* canvas, const std::string& pngFile,
                    std::string* error, const ScreenFit& screen) {
    if (pngFile.empty()) {
        if (error) *error = "no file name for the screenshot";
        return false;
    }
    if (g_window.renderer && g_window.composer) {
        bool tried = false;
        const bool ok = SaveFromWindow(world, canvas, screen, pngFile, error, tried);
        // A failure after drawing began is reported with its own reason, not retried in software.
        if (tried) return ok;
    }
    OffscreenRenderer offscreen(screen);
    if (!offscreen.ok()) {
        if (error) *error = offscreen.error();
        return false;
    }
    offscreen.RenderFrame(world, canvas);
    return offscreen.SavePng(pngFile, error);
}

bool SaveScreenshot(Game& game, const std::string& pngFile, std::string* error) {
    return SaveScreenshot(game.world(), &game.canvas(), pngFile, error, ScreenFit::Of(game.screen()));
}

void InstallScreenshotHook(HeadlessRunner& runner) {
    runner.screenshotHook = [](Game& game, const std::string& file, std::string& why) {
        return SaveScreenshot(game, file, &why);
    };
}

}  // namespace tk
