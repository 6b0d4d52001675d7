#pragma once

#include <memory>
#include <string>

#include "render/DrawList.h"
#include "render/ScreenFit.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace tk {

class FrameComposer;
class GameObject;
class SdlBackend;
class TtfTextRasterizer;
class World;

// Draws frames of a screen's size (720 × 1280 unless told) into memory with SDL's software renderer: no
// display, no window, no GPU. Screenshots of the simulator, the render tests and the benchmark use it.
class OffscreenRenderer {
  public:
    explicit OffscreenRenderer(const ScreenFit& screen = ScreenFit::Reference());
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False (with a reason) when SDL could not give us a surface or a renderer.
    bool ok() const { return composer_ != nullptr; }
    const std::string& error() const { return error_; }

    void RenderFrame(const World& world, const GameObject* canvas);
    bool SavePng(const std::string& file, std::string* error) const;
    // A pixel of the last frame, from the top-left corner; transparent black outside.
    Rgba8 PixelAt(int x, int y) const;

    FrameComposer& composer() { return *composer_; }

  private:
    ScreenFit screen_;
    std::string error_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlBackend> backend_;
    std::unique_ptr<TtfTextRasterizer> rasterizer_;
    std::unique_ptr<FrameComposer> composer_;
};

// Writes a surface as PNG; false with a reason.
bool WritePng(SDL_Surface* surface, const std::string& file, std::string* error);

}  // namespace tk
