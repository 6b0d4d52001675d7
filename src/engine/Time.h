#pragma once

#include <cstdint>

namespace tk {

// The clock of one world. The host hands each frame its duration; nothing here reads a real clock.
struct Time {
    float deltaTime = 0;  // scaled by timeScale
    float unscaledDeltaTime = 0;
    double time = 0;          // sum of deltaTime
    double unscaledTime = 0;  // sum of unscaledDeltaTime
    float timeScale = 1;
    int64_t frameCount = 0;
    static constexpr float fixedDeltaTime = 0.02f;
};

}  // namespace tk
