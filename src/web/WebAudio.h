#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/AudioMixer.h"

namespace tk {

// The page's sound: the same mixer as the window's, pulled by a Web Audio node. Browsers let a
// page make sound only after the player has touched it, so the audio context is made (or resumed)
// by the first touch, click or key. Until then nothing is mixed or kept: the sounds asked for
// before are dropped, not heard in a heap at the first touch. A browser without Web Audio leaves
// the game silent, with one line in the log. One per page.
class WebAudio final : public AudioService {
  public:
    explicit WebAudio(uint64_t seed);
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void Play(Sound sound) override;
    // Paused or switched off, the context is suspended too: a hidden tab spends nothing on silence.
    void SetPaused(bool paused) override;
    void SetEnabled(bool enabled) override;
    void SetVolume(float volume) override { mixer_.SetVolume(volume); }

    // From the page: the player's first touch made the context; sounds are heard from now on.
    void Started() { started_ = true; }
    // From the page: there is no sound to be had (`why`, for the log).
    void Unavailable(const std::string& why);
    // The next `count` samples, for the page's audio node; valid until the next call.
    const int16_t* Fill(int count);

    bool started() const { return started_; }
    // Sounds handed to the mixer, by sound, since the page opened.
    const std::array<int64_t, kSoundCount>& Heard() const { return mixer_.Started(); }

  private:
    void UpdateContext();

    AudioMixer mixer_;
    std::vector<int16_t> buffer_;
    bool started_ = false;
    bool paused_ = false;
    bool enabled_ = true;
    bool unavailable_ = false;
};

}  // namespace tk
