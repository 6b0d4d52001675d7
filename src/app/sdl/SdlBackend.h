#pragma once

#include <vector>

#include "render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace tk {

// The one place that draws through SDL: draw lists go to SDL_RenderGeometryRaw, one call per
// command (commands change only with the texture or clip, so the world is a single call).
class SdlBackend : public RenderBackend {
  public:
    explicit SdlBackend(SDL_Renderer* renderer);
    ~SdlBackend() override;  // destroys every texture it made, before the renderer goes
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    TextureId CreateTexture(int width, int height, const uint32_t* argb) override;
    void DestroyTexture(TextureId texture) override;
    void Render(const DrawList& list, Rgba8 clear) override;

    SDL_Renderer* renderer() const { return renderer_; }
    std::size_t textureCount() const;

  private:
    SDL_Texture* Find(TextureId texture) const;

    SDL_Renderer* renderer_;
    std::vector<SDL_Texture*> textures_;  // slot i holds TextureId i + 1
    std::vector<TextureId> free_;
};

}  // namespace tk
