#pragma once

#include <cstdint>

#include "render/DrawList.h"

namespace tk {

// What the drawing code needs from a graphics API: textures from pixels, and a way to draw a list.
// SdlBackend is the one we ship; a browser build puts WebGL behind the same calls.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    // `argb` holds width × height pixels, 0xAARRGGBB each, rows top to bottom, straight alpha.
    // kNoTexture when the texture cannot be made.
    virtual TextureId CreateTexture(int width, int height, const uint32_t* argb) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    // Clears the target to `clear` and draws the list in order.
    virtual void Render(const DrawList& list, Rgba8 clear) = 0;
};

}  // namespace tk
