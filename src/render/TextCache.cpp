#include "render/TextCache.h"

#include <algorithm>

namespace tk {

namespace {
// Labels beyond this are cut: a runaway string must not become a texture wider than any GPU takes.
constexpr std::size_t kMaxTextBytes = 2000;
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
}  // namespace

TextCache::TextCache(RenderBackend& backend, TextRasterizer& rasterizer, int evictAfterFrames)
    : backend_(backend), rasterizer_(rasterizer), evictAfter_(std::max(1, evictAfterFrames)) {}

TextCache::~TextCache() {
    Clear();
}

const CachedText* TextCache::Get(std::string_view text, int pixelSize, bool bold) {
    if (text.empty()) return nullptr;
    text = text.substr(0, kMaxTextBytes);
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    key_.clear();
    key_.push_back(bold ? 'B' : 'R');
    key_.append(reinterpret_cast<const char*>(&pixelSize), sizeof pixelSize);
    key_.append(text);
    auto it = entries_.find(key_);
    if (it == entries_.end()) {
        Entry entry;
        ++renderCount_;
        // A string that cannot be drawn is remembered too, or it would be retried every frame.
        if (rasterizer_.Rasterize(text, pixelSize, bold, bitmap_) && bitmap_.width > 0 &&
            bitmap_.height > 0 &&
            bitmap_.argb.size() >=
                static_cast<std::size_t>(bitmap_.width) * static_cast<std::size_t>(bitmap_.height)) {
            entry.text.texture = backend_.CreateTexture(bitmap_.width, bitmap_.height, bitmap_.argb.data());
            entry.text.width = bitmap_.width;
            entry.text.height = bitmap_.height;
            entry.text.ascent = bitmap_.ascent;
        }
        it = entries_.emplace(key_, entry).first;
    }
    it->second.lastUsed = frame_;
    return it->second.text.texture == kNoTexture ? nullptr : &it->second.text;
}

void TextCache::EndFrame() {
    ++frame_;
    // Sweeping every frame would cost more than the textures it frees.
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > static_cast<uint64_t>(evictAfter_)) {
            if (it->second.text.texture != kNoTexture) backend_.DestroyTexture(it->second.text.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextCache::Clear() {
    for (auto& [key, entry] : entries_)
        if (entry.text.texture != kNoTexture) backend_.DestroyTexture(entry.text.texture);
    entries_.clear();
}

}  // namespace tk
