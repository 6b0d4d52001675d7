#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "render/RenderBackend.h"
#include "render/TextRasterizer.h"

namespace tk {

struct CachedText {
    TextureId texture = kNoTexture;
    int width = 0;
    int height = 0;
    int ascent = 0;
};

// Rendered strings, one texture per (string, pixel size, weight). Rendering a string is slow and
// most labels change rarely, so a label is rendered once and drawn from its texture until its
// string changes. Colour is not part of the key: glyphs are rendered white and tinted when drawn,
// so a label that fades or greys out never renders again. Entries not drawn for a while are let go
// (a money label that counts up leaves a trail of strings nobody will show again).
class TextCache {
  public:
    static constexpr int kDefaultEvictAfterFrames = 300;

    TextCache(RenderBackend& backend, TextRasterizer& rasterizer,
              int evictAfterFrames = kDefaultEvictAfterFrames);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture for this string, rendering it the first time; nullptr when it cannot be drawn.
    const CachedText* Get(std::string_view text, int pixelSize, bool bold);
    // Once per frame: entries unused for `evictAfterFrames` frames are destroyed.
    void EndFrame();
    void Clear();

    std::size_t size() const { return entries_.size(); }
    int renderCount() const { return renderCount_; }

  private:
    struct Entry {
        CachedText text;
        uint64_t lastUsed = 0;
    };

    RenderBackend& backend_;
    TextRasterizer& rasterizer_;
    int evictAfter_;
    uint64_t frame_ = 0;
    int renderCount_ = 0;
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;    // reused, so a look-up of a known string allocates nothing
    TextBitmap bitmap_;  // reused between renders
};

}  // namespace tk
