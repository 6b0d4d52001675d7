/*
 * Builds each frame in two steps: Compose refills the draw list with background, world and
 * interface in that order, and Render hands it to the backend and then ends the text cache's
 * frame.
 */
#include "render/FrameComposer.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "render/Painter.h"
#include "render/RenderBackend.h"
#include "render/ScreenFit.h"

namespace tk {

FrameComposer::FrameComposer(RenderBackend& backend, TextRasterizer& rasterizer)
    : backend_(backend), texts_(backend, rasterizer), interface_(texts_) {}

void FrameComposer::Compose(const World& world, const GameObject* canvas, const ScreenFit& box) {
    list_.Clear();
    const ClipRect viewport = box.viewport();
    list_.SetClip(viewport);
    const float x0 = static_cast<float>(viewport.x), y0 = static_cast<float>(viewport.y);
    const float x1 = x0 + static_cast<float>(viewport.w), y1 = y0 + static_cast<float>(viewport.h);
    const glm::vec2 background[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // Without a main camera no background quad is added, though the world is still drawn.
    if (world.mainCamera) list_.AddConvex(background, 4, ToRgba8(world.mainCamera->background));

    world_.Draw(world, box, list_, canvas);
    if (canvas) {
        Painter painter(list_, box, &paintScratch_);
        interface_.Draw(*canvas, painter);
    }
    // Anything appended through list() before Render starts with default clip and no texture.
    list_.SetClip({});
    list_.SetTexture(kNoTexture);
}

void FrameComposer::Render() {
    backend_.Render(list_, kBars);
    texts_.EndFrame();
}

}  // namespace tk
