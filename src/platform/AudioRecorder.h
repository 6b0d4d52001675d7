#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioMixer.h"

namespace tk {

// The simulator's sound: mixed as the frames pass, in the game's own time, and written as it goes
// into a WAV file (16-bit mono PCM), so a long run holds no more than a frame of it in memory. The
// same seed and script give the same file.
class AudioRecorder final : public AudioService {
  public:
    // The longest sound one WAV file can say the length of (its sizes are 32-bit): about 12 hours.
    static constexpr uint64_t kMaxSamples = (uint64_t{0xFFFFFFFF} - 44) / 2;

    // Nothing, with `error` set, when the file cannot be created.
    static std::unique_ptr<AudioRecorder> Open(const std::filesystem::path& file, uint64_t seed,
                                               std::string& error);

    void Play(Sound sound) override { mixer_.Play(sound); }
    void SetPaused(bool paused) override { mixer_.SetPaused(paused); }
    void SetEnabled(bool enabled) override { mixer_.SetEnabled(enabled); }
    void SetVolume(float volume) override { mixer_.SetVolume(volume); }

    // One frame of the host has passed: `seconds` more of sound (silence while paused).
    void Advance(double seconds);
    // Writes the sizes into the header and closes the file. False with `error` set when the file
    // could not be written whole, or the run was longer than a WAV can hold (it then ends there).
    bool Finish(std::string& error);

    const AudioMixer& mixer() const { return mixer_; }
    uint64_t SampleCount() const { return written_; }

  private:
    AudioRecorder(std::ofstream out, uint64_t seed) : mixer_(seed), out_(std::move(out)) {}

    AudioMixer mixer_;
    std::ofstream out_;
    std::vector<int16_t> chunk_;
    std::string bytes_;
    double seconds_ = 0;
    uint64_t written_ = 0;
    bool truncated_ = false;
    bool finished_ = false;
};

// The 44-byte header of a 16-bit mono PCM WAV file of `samples` samples at `rate`.
std::string WavHeader(uint64_t samples, int rate);

}  // namespace tk
