#include "app/sdl/SdlAudio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/Log.h"

namespace tk {

namespace {

// While SDL looks for a device, ALSA's library tells standard error itself, line after line, of
// every card it cannot find. A machine without sound is no error to the player: the log says it
// once, and the terminal stays clean.
class QuietStandardError {
  public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(uint64_t seed) {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write(std::string("no sound: no audio system (") + SDL_GetError() + ")");
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio(seed));
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    // About 21 ms: short enough that a tap is heard with the finger, long enough not to stutter.
    want.samples = 1024;
    want.callback = &SdlAudio::Fill;
    want.userdata = audio.get();
    // The device converts whatever it really plays from what the mixer makes.
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audio->device_ == 0) {
        Log::Write(std::string("no sound: no audio device could be opened (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->mixer_.Mix(reinterpret_cast<int16_t*>(stream), static_cast<std::size_t>(bytes) / sizeof(int16_t));
}

void SdlAudio::Play(Sound sound) {
    SDL_LockAudioDevice(device_);
    mixer_.Play(sound);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetPaused(bool paused) {
    SDL_LockAudioDevice(device_);
    mixer_.SetPaused(paused);
    SDL_UnlockAudioDevice(device_);
    // A paused device stops pulling: no wake-ups for silence while the window is away.
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::SetEnabled(bool enabled) {
    SDL_LockAudioDevice(device_);
    mixer_.SetEnabled(enabled);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetVolume(float volume) {
    SDL_LockAudioDevice(device_);
    mixer_.SetVolume(volume);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace tk
