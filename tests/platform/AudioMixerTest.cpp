/*
 * Runs the mixer without a sound device: a test asks for sounds with Play, pulls 16-bit samples
 * with Mix, and judges them by peak and RMS, by the live voices and by how often a sound started.
 * The mixer's time moves on as samples are pulled, so its spacing and repeat limits are passed by
 * mixing long enough, not by waiting. MixFor pulls one block, while Coins goes frame by frame so
 * that new requests can arrive between blocks. The sound bank's clips are checked directly, as
 * float samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/AudioMixer.h"
#include "platform/AudioSynth.h"

namespace tk {
namespace {

constexpr std::size_t kFrame = kAudioSampleRate / 60;

struct Loudness {
    int peak = 0;
    double rms = 0;
};

Loudness Measure(const std::vector<int16_t>& samples) {
    Loudness out;
    double sum = 0;
    for (int16_t s : samples) {
        // Widened first: the magnitude of -32768 is 32768, which an int16_t cannot hold.
        out.peak = std::max(out.peak, std::abs(static_cast<int>(s)));
        sum += static_cast<double>(s) * s;
    }
    // An empty block counts as silence instead of dividing by zero.
    out.rms = samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
    return out;
}

// `seconds` of frames, with `coinsPerFrame` cars paying in each, as the game asks for them.
std::vector<int16_t> Coins(AudioMixer& mixer, int coinsPerFrame, double seconds) {
    std::vector<int16_t> out;
    std::vector<int16_t> frame(kFrame);
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
        // All of a frame's requests come before its Mix, so they reach the mixer at the same
        // moment of its time.
        for (int c = 0; c < coinsPerFrame; ++c) mixer.Play(Sound::Coin);
        mixer.Mix(frame.data(), frame.size());
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

std::vector<int16_t> MixFor(AudioMixer& mixer, double seconds) {
    std::vector<int16_t> out(static_cast<std::size_t>(seconds * kAudioSampleRate));
    mixer.Mix(out.data(), out.size());
    return out;
}

TEST(SoundBank, EveryClipIsShortAudibleAndEndsWithoutAClick) {
    const SoundBank& bank = SharedSoundBank();
    for (std::size_t i = 0; i < kSoundCount; ++i) {
        const auto sound = static_cast<Sound>(i);
        SCOPED_TRACE(std::string(SoundName(sound)));
        const std::vector<float>& clip = bank.Clip(sound);
        // Fatal, because front() and back() below need a clip that is not empty.
        ASSERT_GT(clip.size(), 100u);
        EXPECT_LE(clip.size(), static_cast<std::size_t>(2 * kAudioSampleRate));
        float peak = 0;
        for (float v : clip) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 0.9f + 1e-6f);
        // A jump between silence and a loud sample is heard as a click, so both ends must lie near
        // zero.
        EXPECT_LT(std::abs(clip.front()), 0.05f);
        EXPECT_LT(std::abs(clip.back()), 0.01f);
    }
}

TEST(AudioMixer, SilentUntilASoundIsAskedForThenPlaysItToTheEnd) {
    AudioMixer mixer(1);
    EXPECT_EQ(Measure(MixFor(mixer, 0.1)).peak, 0);
    mixer.Play(Sound::Purchase);
    EXPECT_GT(Measure(MixFor(mixer, 0.3)).peak, 3000);
    // The clip must have ended within the 0.3 seconds just mixed, and its voice must have been
    // released.
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    EXPECT_EQ(Measure(MixFor(mixer, 0.1)).peak, 0);
}

TEST(AudioMixer, PausedOrSwitchedOffItIsSilentAndDropsWhatWasPlaying) {
    for (const bool pause : {true, false}) {
        SCOPED_TRACE(pause ? "paused" : "switched off");
        AudioMixer mixer(1);
        mixer.Play(Sound::Horn);
        MixFor(mixer, 0.2);
        if (pause)
            mixer.SetPaused(true);
        else
            mixer.SetEnabled(false);
        mixer.Play(Sound::LevelUp);
        EXPECT_EQ(Measure(MixFor(mixer, 0.5)).peak, 0);
        if (pause)
            mixer.SetPaused(false);
        else
            mixer.SetEnabled(true);
        // Neither the horn's rest nor the sound asked for meanwhile comes back.
        EXPECT_EQ(Measure(MixFor(mixer, 1.5)).peak, 0);
        // The request made meanwhile was dropped, not queued: it does not even count as started.
        EXPECT_EQ(mixer.Started()[static_cast<std::size_t>(Sound::LevelUp)], 0);
    }
}

TEST(AudioMixer, ASoundAskedForTwiceAtOnceIsHeardOnce) {
    AudioMixer mixer(1);
    mixer.Play(Sound::Reward);
    mixer.Play(Sound::Reward);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    // The extra 0.01 seconds puts the next request clearly past the repeat window.
    MixFor(mixer, AudioMixer::kRepeatSeconds + 0.01);
    mixer.Play(Sound::Reward);
    EXPECT_EQ(mixer.VoiceCount(), 2u);
}

// 300 cars on the plaza pay several times a frame: the coins must stay a soft, steady rustle, no
// louder than a single purchase, instead of adding up to a roar.
TEST(AudioMixer, HundredsOfCoinsAreARustleNotANoise) {
    const int coinsPerFrame[] = {1, 5, 20};
    AudioMixer reference(1);
    reference.Play(Sound::Purchase);
    const Loudness purchase = Measure(MixFor(reference, 0.3));
    double rmsBefore = 0;
    for (const int perFrame : coinsPerFrame) {
        SCOPED_TRACE(perFrame);
        AudioMixer mixer(7);
        const std::vector<int16_t> samples = Coins(mixer, perFrame, 3.0);
        const Loudness busy = Measure(samples);
        // Without a lower bound, a mixer that dropped every coin would pass the loudness limits.
        EXPECT_GT(busy.rms, 100.0);
        EXPECT_LT(busy.peak, purchase.peak);
        // Busier is no louder than twice the level of one car a frame, however many pay.
        if (rmsBefore > 0) {
            EXPECT_LT(busy.rms, 2.0 * rmsBefore);
        } else {
            // Set in the first pass only, so 5 and 20 coins a frame are both compared with 1, not
            // with each other.
            rmsBefore = busy.rms;
        }
        const int64_t started = mixer.Started()[static_cast<std::size_t>(Sound::Coin)];
        // The one extra is the coin at time zero: a spacing of 0.5 seconds would fit 6 gaps into 3
        // seconds, hence at most 7 starts.
        EXPECT_LE(started, static_cast<int64_t>(3.0 / AudioMixer::kCoinSpacingSeconds) + 1);
        EXPECT_LE(mixer.VoiceCount(), AudioMixer::kMaxCoinVoices);
    }
}

TEST(AudioMixer, TheCoinsAreTheSameForTheSameSeedAndVaryWithIt) {
    AudioMixer a(3), b(3), c(4);
    const std::vector<int16_t> first = Coins(a, 3, 1.0);
    EXPECT_EQ(first, Coins(b, 3, 1.0));
    EXPECT_NE(first, Coins(c, 3, 1.0));
}

TEST(AudioMixer, AFullMixerLetsOtherSoundsInByDroppingACoin) {
    AudioMixer mixer(1);
    const Sound others[] = {Sound::Tap,   Sound::Purchase, Sound::Refused, Sound::LevelUp,
                            Sound::Offer, Sound::Reward,   Sound::Horn,    Sound::AdvertCard};
    // Coins first, spaced so the mixer takes each, then every other sound twice over.
    for (std::size_t i = 0; i < AudioMixer::kMaxCoinVoices; ++i) {
        mixer.Play(Sound::Coin);
        MixFor(mixer, AudioMixer::kCoinSpacingSeconds);
    }
    for (int round = 0; round < 2; ++round) {
        for (Sound s : others) mixer.Play(s);
        // Lets the repeat window pass, or the second round would be dropped as repeats.
        MixFor(mixer, AudioMixer::kRepeatSeconds);
    }
    EXPECT_LE(mixer.VoiceCount(), AudioMixer::kMaxVoices);
    // AdvertCard is last in the list, so it is asked for when the mixer is fullest; two starts
    // show that it got in both times.
    EXPECT_EQ(mixer.Started()[static_cast<std::size_t>(Sound::AdvertCard)], 2);
}

}  // namespace
}  // namespace tk
