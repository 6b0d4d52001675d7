#pragma once

#include <array>
#include <vector>

#include "platform/AudioService.h"

namespace tk {

// The mixers' one rate: 1/60 s frames are a whole 800 samples.
inline constexpr int kAudioSampleRate = 48000;

// Every sound of the game, made by the game itself: mono samples in [-1, 1] at kAudioSampleRate.
// The same every time (the noise comes from a fixed seed), so a recorded run is reproducible.
class SoundBank {
  public:
    SoundBank();

    const std::vector<float>& Clip(Sound sound) const { return clips_[static_cast<std::size_t>(sound)]; }

  private:
    std::array<std::vector<float>, kSoundCount> clips_;
};

// The bank synthesised once per process: it takes a few milliseconds and never changes.
const SoundBank& SharedSoundBank();

}  // namespace tk
