#pragma once

#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

namespace tk {

// Easing curves: each maps the elapsed fraction of a loop (0..1) to the fraction of the change.
enum class Ease : uint8_t { Linear, InCubic, OutCubic, InSine, OutSine, OutQuad };

// The curve a tween gets when nobody chooses one. Changing it here changes every such tween.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Restart: every loop runs from the start value again. Yoyo: every other loop runs backwards.
enum class LoopType : uint8_t { Restart, Yoyo };

// Fast turns the shortest way to the target orientation; FastBeyond360 follows the Euler angles
// literally, so a target 360 degrees away is a full turn rather than no turn at all.
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

// The eased fraction; t is clamped to 0..1 (NaN reads as 0), and the ends map exactly to 0 and 1.
// Inline: every live tween asks once a frame, most of them for a plain polynomial.
inline float Evaluate(Ease ease, float t) {
    // The ends are returned as such: a finished tween must land exactly on its target, and the
    // trigonometric curves are off by an ulp there.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float kHalfPi = glm::half_pi<float>();
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::OutQuad:
            return 1.0f - u * u;
    }
    return t;  // a value outside the enumeration, from a corrupt cast: linear is the harmless choice
}

}  // namespace tk
