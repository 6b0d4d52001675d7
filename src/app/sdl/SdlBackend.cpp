/*
 * Draws a DrawList through an SDL_Renderer and keeps the textures it refers to. Textures are
 * handed out as ids that index a table of slots, and freed slots are used again before the table
 * grows. Render clears the target, then issues one geometry call per non-empty command; presenting
 * the result is left to the caller.
 */
#include "app/sdl/SdlBackend.h"

#include <SDL.h>

#include <string>

#include "platform/Log.h"

namespace tk {

// Render hands SDL pointers straight into the DrawVertex array, so a change to its layout has to
// stop the build here rather than garble the picture.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must stay laid out like SDL_Vertex");
static_assert(offsetof(DrawVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, uv) == offsetof(SDL_Vertex, tex_coord));

SdlBackend::SdlBackend(SDL_Renderer* renderer) : renderer_(renderer) {}

// The renderer is borrowed and must outlive this object: destroying an SDL renderer frees its
// textures too, and they would be freed again here.
SdlBackend::~SdlBackend() {
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
}

TextureId SdlBackend::CreateTexture(int width, int height, const uint32_t* argb) {
    if (!renderer_ || width <= 0 || height <= 0 || !argb) return kNoTexture;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        Log::Write(std::string("renderer: cannot create a texture: ") + SDL_GetError());
        return kNoTexture;
    }
    // The pitch is in bytes and assumes rows without padding: a width of 256 gives 1024.
    SDL_UpdateTexture(texture, nullptr, argb, width * static_cast<int>(sizeof(uint32_t)));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // An id is its slot number plus one, so the first texture gets 1. The id freed last is reused
    // first, so an id kept after DestroyTexture may later name a different picture.
    if (!free_.empty()) {
        const TextureId id = free_.back();
        free_.pop_back();
        textures_[id - 1] = texture;
        return id;
    }
    textures_.push_back(texture);
    return static_cast<TextureId>(textures_.size());
}

void SdlBackend::DestroyTexture(TextureId id) {
    // Find gives null for a slot already emptied, so destroying an id twice does not put it on the
    // free list twice.
    SDL_Texture* texture = Find(id);
    if (!texture) return;
    SDL_DestroyTexture(texture);
    textures_[id - 1] = nullptr;
    free_.push_back(id);
}

SDL_Texture* SdlBackend::Find(TextureId id) const {
    if (id == kNoTexture || id > textures_.size()) return nullptr;
    return textures_[id - 1];
}

std::size_t SdlBackend::textureCount() const {
    return textures_.size() - free_.size();
}

void SdlBackend::Render(const DrawList& list, Rgba8 clear) {
    if (!renderer_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    // Checked after the clear, so an empty list still gives a frame of the clear colour.
    if (vertices.empty()) return;
    const DrawVertex* v = vertices.data();
    const int stride = static_cast<int>(sizeof(DrawVertex));
    // The clip SDL holds now, changed only when a command's differs; it starts at the default to
    // match the reset above.
    ClipRect current;
    for (const DrawCommand& command : list.commands()) {
        if (command.indexCount == 0) continue;
        if (!(command.clip == current)) {
            current = command.clip;
            if (current.enabled()) {
                const SDL_Rect r{current.x, current.y, current.w, current.h};
                SDL_RenderSetClipRect(renderer_, &r);
            } else {
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
        }
        // Indices count from the start of the whole vertex array, so each call passes all vertices
        // and only its own range of indices: firstIndex 6 with indexCount 3 draws entries 6, 7 and
        // 8. An unknown texture id becomes null, which SDL draws in plain vertex colours.
        SDL_RenderGeometryRaw(renderer_, Find(command.texture), &v->position.x, stride,
                              reinterpret_cast<const SDL_Color*>(&v->color), stride, &v->uv.x, stride,
                              static_cast<int>(vertices.size()), indices.data() + command.firstIndex,
                              static_cast<int>(command.indexCount), static_cast<int>(sizeof(uint32_t)));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace tk
