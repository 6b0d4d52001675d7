#pragma once

#include <cstdint>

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
float Evaluate(Ease ease, float t);

}  // namespace tk
