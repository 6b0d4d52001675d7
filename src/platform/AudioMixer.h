#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/AudioService.h"
#include "platform/AudioSynth.h"

namespace tk {

// Mixes the bank's clips into 16-bit mono at kAudioSampleRate, for whichever backend pulls the
// samples (a device's callback, a file). Not thread-safe: a backend that mixes on another thread
// holds its own lock around every call.
//
// Coins are kept in check: a new coin waits at least kCoinSpacingSeconds after the last, at most
// kMaxCoinVoices ring at once, and each is softer the more are asked for, so a plaza of hundreds
// of paying cars makes a steady rustle rather than a roar. Pitch and level vary a little from
// coin to coin, drawn from the seed, so a recorded run is the same every time.
class AudioMixer final : public AudioService {
  public:
    static constexpr double kCoinSpacingSeconds = 0.03;
    static constexpr std::size_t kMaxCoinVoices = 5;
    static constexpr std::size_t kMaxVoices = 16;
    // The same sound asked for again this soon is one sound (two listeners of one event).
    static constexpr double kRepeatSeconds = 0.06;

    explicit AudioMixer(uint64_t seed, const SoundBank& bank = SharedSoundBank());

    void Play(Sound sound) override;
    void SetPaused(bool paused) override;
    void SetEnabled(bool enabled) override;
    void SetVolume(float volume) override;

    // The next `count` samples; silence while paused or switched off.
    void Mix(int16_t* out, std::size_t count);

    bool Paused() const { return paused_; }
    bool Enabled() const { return enabled_; }
    std::size_t VoiceCount() const { return voices_.size(); }
    // Sounds asked for and started, by sound, since the mixer was made.
    const std::array<int64_t, kSoundCount>& Started() const { return started_; }

  private:
    struct Voice {
        Sound sound;
        double position = 0;  // in samples of the clip
        double rate = 1;
        float gain = 1;
    };

    double NextUnit();  // in [0, 1)
    double Now() const { return static_cast<double>(mixed_) / kAudioSampleRate; }

    const SoundBank& bank_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    std::array<double, kSoundCount> lastStart_;
    std::array<int64_t, kSoundCount> started_{};
    double coinRate_ = 0;  // coins asked for a second, smoothed
    double coinRateAt_ = 0;
    uint64_t random_;
    int64_t mixed_ = 0;  // samples mixed so far, the mixer's own clock
    float volume_ = 1;
    bool paused_ = false;
    bool enabled_ = true;
};

}  // namespace tk
