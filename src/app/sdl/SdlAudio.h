#pragma once

#include <cstdint>
#include <memory>

#include <SDL.h>

#include "platform/AudioMixer.h"

namespace tk {

// The window's sound: the mixer, pulled by SDL's audio device on its own thread. Every call from
// the game holds the device's lock.
class SdlAudio final : public AudioService {
  public:
    // Nothing when the machine has no audio device it can open: the game is then silent, and the
    // log says so in one line.
    static std::unique_ptr<SdlAudio> Open(uint64_t seed);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(Sound sound) override;
    void SetPaused(bool paused) override;
    void SetEnabled(bool enabled) override;
    void SetVolume(float volume) override;

  private:
    explicit SdlAudio(uint64_t seed) : mixer_(seed) {}
    static void Fill(void* self, Uint8* stream, int bytes);

    AudioMixer mixer_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace tk
