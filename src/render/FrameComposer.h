#pragma once

#include "render/DrawList.h"
#include "render/InterfaceRenderer.h"
#include "render/Painter.h"
#include "render/TextCache.h"
#include "render/WorldRenderer.h"

namespace tk {

class GameObject;
class ScreenFit;
class RenderBackend;
class TextRasterizer;
class World;

// One frame of the game as a draw list: the world through its camera, the interface on top, both
// clipped to the screen, which fills the window. The window, screenshots and the benchmark all draw
// through this, so what a screenshot shows is what the player sees.
class FrameComposer {
  public:
    // What the backend clears to before a frame; nothing of it shows once the frame is drawn, so a
    // test that finds it at an edge has found a bar.
    static constexpr Rgba8 kBars{14, 17, 24, 255};

    FrameComposer(RenderBackend& backend, TextRasterizer& rasterizer);

    // `canvas` may be null (a world without an interface); it is drawn over the world, not in it.
    void Compose(const World& world, const GameObject* canvas, const ScreenFit& box);
    // Draws the list composed last (plus whatever was appended to it) and ends the frame.
    void Render();

    DrawList& list() { return list_; }
    TextCache& texts() { return texts_; }
    const WorldRenderer::Stats& worldStats() const { return world_.stats(); }
    const InterfaceRenderer& interfaceRenderer() const { return interface_; }

  private:
    RenderBackend& backend_;
    TextCache texts_;
    WorldRenderer world_;
    InterfaceRenderer interface_;
    Painter::Scratch paintScratch_;
    DrawList list_;
};

}  // namespace tk
