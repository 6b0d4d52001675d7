#pragma once

#include <set>

#include "render/RenderBackend.h"

namespace tk {

// A backend that draws nothing and keeps the set of textures alive, so tests can see what was
// created and released.
class RecordingBackend : public RenderBackend {
  public:
    TextureId CreateTexture(int, int, const uint32_t*) override {
        live.insert(next);
        return next++;
    }
    void DestroyTexture(TextureId id) override { live.erase(id); }
    void Render(const DrawList&, Rgba8) override {}
    std::set<TextureId> live;
    TextureId next = 1;
};

}  // namespace tk
