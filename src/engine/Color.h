/*
 * Stores a colour as four floats, opaque white by default.
 */
#pragma once

#include <cstdint>

namespace tk {

// Linear RGBA in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    // Bits above the low 24 are ignored: 0xFF8000 gives r 1, g 128/255 (about 0.502), b 0.
    static constexpr Color FromHex(uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
                alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace tk
