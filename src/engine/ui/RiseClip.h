#pragma once

namespace tk {

// The timing of the "rise" clip (a floating label rising and fading), in seconds of clip time.
// The renderer draws it; a label that waits for its rise to end reads the same numbers.
struct RiseClip {
    static constexpr float kHeight = 60.0f;       // reference units it floats up
    static constexpr float kFadeSeconds = 1.0f;   // fully up and faded out
    static constexpr float kShownSeconds = 1.2f;  // not drawn from then on
};

}  // namespace tk
