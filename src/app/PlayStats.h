#pragma once

#include <cstdint>

namespace tk {

// What a run counts beside the game's own state, over every session and restart of the run: the
// adverts (counted as they come on screen, timed while they cover it) and, under the autoplay, its
// taps and the play time in which it found nothing to do (no pop-up to close, nothing affordable).
struct PlayStats {
    int64_t advertsShown = 0;
    double advertSeconds = 0;
    int64_t taps = 0;
    double idleSeconds = 0;
};

}  // namespace tk
