#pragma once

#include <algorithm>
#include <cstdlib>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "render/DrawList.h"

namespace tk::testing {

inline int Distance(Rgba8 a, Rgba8 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
inline int Saturation(Rgba8 c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}
inline int Brightness(Rgba8 c) {
    return c.r + c.g + c.b;
}

// Whether `pixel` is `base` under some light: the same hue, any brightness from half to full.
inline bool IsShadeOf(Rgba8 pixel, Color base) {
    for (float shade = 0.5f; shade <= 1.06f; shade += 0.01f) {
        if (Distance(pixel, ToRgba8({base.r * shade, base.g * shade, base.b * shade, 1})) <= 12) return true;
    }
    return false;
}

// Counts the pixels in a reference rectangle (x, y bottom-left, w, h) that differ from `background`.
template <class PixelAt>
int CountDiffering(PixelAt pixelAt, const glm::vec4& rect, Rgba8 background, int threshold = 60) {
    int count = 0;
    for (int y = static_cast<int>(1280 - rect.y - rect.w); y < static_cast<int>(1280 - rect.y); ++y)
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.z); ++x)
            if (Distance(pixelAt(x, y), background) > threshold) ++count;
    return count;
}

}  // namespace tk::testing
