#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/Color.h"

namespace tk {

// Surface look of a mesh: a main colour plus named colours and texture offsets.
struct Material {
    Color color{1, 1, 1, 1};

  private:
    // Beside the colour: a reader that checks both each frame touches one cache line.
    uint32_t textureOffsetWrites_ = 0;

  public:
    std::map<std::string, Color, std::less<>> colors;

    void SetColor(const std::string& name, const Color& c) {
        colors[name] = c;
        if (name == "_BaseColor") color = c;
    }
    // By view: the names are literals, and the maps look them up without making a string.
    Color GetColor(std::string_view name) const {
        auto it = colors.find(name);
        return it != colors.end() ? it->second : color;
    }
    void SetTextureOffset(const std::string& name, glm::vec2 offset) {
        textureOffsets_[name] = offset;
        ++textureOffsetWrites_;
    }
    glm::vec2 GetTextureOffset(std::string_view name) const {
        auto it = textureOffsets_.find(name);
        return it != textureOffsets_.end() ? it->second : glm::vec2(0.0f);
    }
    // Counts the offsets set: a reader that saw the same count saw the same offsets, without a lookup.
    uint32_t TextureOffsetWrites() const { return textureOffsetWrites_; }

  private:
    std::map<std::string, glm::vec2, std::less<>> textureOffsets_;
};

}  // namespace tk
