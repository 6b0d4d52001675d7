/*
 * Computes each sound's samples from sine tones and filtered noise. Each recipe function sizes a
 * clip, adds voices that overlap by summing, then takes the finished samples once, scaled down if
 * they came out too loud. The bank runs all the recipes in its constructor and files each result
 * under its enum value; the shared bank does so on first use, and later calls just read it.
 */
#include "platform/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace tk {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A clip of `seconds`, filled by adding voices into it.
class Clip {
  public:
    // Fixes the length for good: 1.5 s is 72000 samples, all silent. Voices running past the end
    // are cut there.
    explicit Clip(double seconds) : samples_(static_cast<std::size_t>(seconds * kAudioSampleRate), 0.0f) {}

    // A tone from `start` for `length` seconds: `partials` as (multiple of the pitch, level), the
    // pitch gliding from `from` to `to` Hz, a short attack and an exponential decay (`decay` seconds
    // to fall to a third).
    struct Tone {
        double start = 0, length = 0.1, from = 440, to = 440, level = 0.5, attack = 0.003, decay = 0.05;
        // An initializer_list refers to its pairs without owning them, so a Tone is for passing
        // straight to Add, not for keeping.
        std::initializer_list<std::pair<double, double>> partials = {{1.0, 1.0}};
    };
    void Add(const Tone& t) {
        const auto first = static_cast<std::size_t>(t.start * kAudioSampleRate);
        const auto count = static_cast<std::size_t>(t.length * kAudioSampleRate);
        // Counted in cycles and built up step by step. Multiplying the current pitch by the time
        // would give a gliding tone the wrong pitch, because the whole past would be recomputed at
        // the new frequency.
        double phase = 0;
        for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            const double s = static_cast<double>(i) / kAudioSampleRate;
            const double along = s / t.length;
            // Glides by equal ratios, as the ear hears pitch: halfway from 880 to 1760 Hz is about
            // 1245 Hz, not 1320. Both ends must be above zero.
            const double pitch = t.from * std::pow(t.to / t.from, along);
            phase += pitch / kAudioSampleRate;
            double v = 0;
            for (const auto& [multiple, level] : t.partials) v += level * std::sin(kTwoPi * phase * multiple);
            samples_[first + i] += static_cast<float>(v * t.level * Envelope(s, t.length, t.attack, t.decay));
        }
    }

    // Noise through a one-pole low-pass whose corner glides from `from` to `to` Hz.
    void AddNoise(double start, double length, double from, double to, double level, double decay) {
        const auto first = static_cast<std::size_t>(start * kAudioSampleRate);
        const auto count = static_cast<std::size_t>(length * kAudioSampleRate);
        double low = 0;
        for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            const double s = static_cast<double>(i) / kAudioSampleRate;
            const double corner = from * std::pow(to / from, s / length);
            // The share of the gap to the new noise value that `low` closes in one sample: about
            // 0.54 for a corner of 6000 Hz, 0.06 for 500 Hz, so a lower corner gives a duller
            // sound.
            const double k = 1.0 - std::exp(-kTwoPi * corner / kAudioSampleRate);
            low += k * (NextNoise() - low);
            samples_[first + i] += static_cast<float>(low * level * Envelope(s, length, 0.01, decay));
        }
    }

    std::vector<float> Done() {
        // Never louder than the mixer expects of one sound, whatever the voices added up to.
        float peak = 0;
        for (float v : samples_) peak = std::max(peak, std::abs(v));
        // Only ever turned down: a peak of 1.2 scales everything by 0.75, and a quiet clip keeps
        // its level.
        if (peak > 0.9f)
            for (float& v : samples_) v *= 0.9f / peak;
        // Moves the samples out, so this must be the last call on a clip.
        return std::move(samples_);
    }

  private:
    // Rises over `attack`, decays exponentially, and fades out over the last 5 ms so no clip ends
    // on a click.
    static double Envelope(double s, double length, double attack, double decay) {
        // A zero attack starts at full level instead of dividing by zero.
        const double rise = attack > 0 ? std::min(1.0, s / attack) : 1.0;
        const double fall = std::exp(-std::max(0.0, s - attack) / decay);
        const double tail = std::clamp((length - s) / 0.005, 0.0, 1.0);
        return rise * fall * tail;
    }

    double NextNoise() {
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 7;
        noise_ ^= noise_ << 17;
        // The top 53 bits, as many as a double holds exactly, become [0, 1) and then [-1, 1).
        return static_cast<double>(noise_ >> 11) / static_cast<double>(uint64_t{1} << 53) * 2.0 - 1.0;
    }

    std::vector<float> samples_;
    // Each clip starts from this value, so its noise does not depend on the clips built before it.
    // It must not be zero: shifts and xors would keep it there.
    uint64_t noise_ = 0x9E3779B97F4A7C15ull;
};

std::vector<float> Tap() {
    Clip c(0.06);
    c.Add({.length = 0.06,
           .from = 1400,
           .to = 900,
           .level = 0.45,
           .attack = 0.001,
           .decay = 0.012,
           .partials = {{1, 1}, {2.1, 0.3}}});
    c.AddNoise(0, 0.02, 6000, 2000, 0.25, 0.004);
    return c.Done();
}

// Bright and short, and soft: a busy plaza plays dozens a second, mixed down to a rustle.
std::vector<float> Coin() {
    Clip c(0.12);
    c.Add({.length = 0.12,
           .from = 2637,
           .to = 2637,
           .level = 0.35,
           .attack = 0.001,
           .decay = 0.03,
           .partials = {{1, 1}, {1.5, 0.5}, {2.76, 0.2}}});
    // Enters 35 ms in and ends with the clip, 0.035 + 0.085 = 0.12 s, so its fade-out is not cut
    // off.
    c.Add({.start = 0.035,
           .length = 0.085,
           .from = 3520,
           .to = 3520,
           .level = 0.25,
           .attack = 0.001,
           .decay = 0.025});
    return c.Done();
}

std::vector<float> Purchase() {
    Clip c(0.3);
    const double notes[] = {784, 1175};  // G5, D6
    for (int i = 0; i < 2; ++i)
        c.Add({.start = i * 0.08,
               .length = 0.22 - i * 0.03,
               .from = notes[i],
               .to = notes[i],
               .level = 0.45,
               .attack = 0.004,
               .decay = 0.07,
               .partials = {{1, 1}, {2, 0.35}, {3, 0.12}}});
    return c.Done();
}

// Low and dull: a "no" that does not alarm.
std::vector<float> Refused() {
    Clip c(0.22);
    for (int i = 0; i < 2; ++i)
        c.Add({.start = i * 0.1,
               .length = 0.1,
               .from = 196,
               .to = 175,
               .level = 0.5,
               .attack = 0.004,
               .decay = 0.05,
               .partials = {{1, 1}, {3, 0.25}, {5, 0.1}}});
    return c.Done();
}

std::vector<float> LevelUp() {
    Clip c(0.75);
    const double notes[] = {523, 659, 784, 1047};  // C5 E5 G5 C6
    // Every note ends with the clip at 0.75 s, whatever its start, so the four pile into a chord;
    // the last one decays slowest.
    for (int i = 0; i < 4; ++i)
        c.Add({.start = i * 0.09,
               .length = 0.75 - i * 0.09,
               .from = notes[i],
               .to = notes[i],
               .level = 0.35,
               .attack = 0.005,
               .decay = i == 3 ? 0.25 : 0.12,
               .partials = {{1, 1}, {2, 0.4}, {4, 0.1}}});
    return c.Done();
}

std::vector<float> Offer() {
    Clip c(0.45);
    c.Add({.length = 0.45,
           .from = 1319,
           .to = 1319,
           .level = 0.35,
           .attack = 0.006,
           .decay = 0.15,
           .partials = {{1, 1}, {2.01, 0.2}}});
    c.Add({.start = 0.12,
           .length = 0.33,
           .from = 1976,
           .to = 1976,
           .level = 0.3,
           .attack = 0.006,
           .decay = 0.14,
           .partials = {{1, 1}, {2.01, 0.2}}});
    return c.Done();
}

std::vector<float> Reward() {
    Clip c(0.6);
    c.Add({.length = 0.35,
           .from = 880,
           .to = 1760,
           .level = 0.3,
           .attack = 0.01,
           .decay = 0.2,
           .partials = {{1, 1}, {2, 0.3}}});
    const double sparkle[] = {2093, 2637, 3136, 4186};
    for (int i = 0; i < 4; ++i)
        c.Add({.start = 0.12 + i * 0.07,
               .length = 0.25,
               .from = sparkle[i],
               .to = sparkle[i],
               .level = 0.2,
               .attack = 0.002,
               .decay = 0.06});
    return c.Done();
}

// Two low reeds a fifth apart, swelling and dying away like a horn across the water.
std::vector<float> Horn() {
    Clip c(1.5);
    // Both reeds sag by the same 1.5 %, which keeps the fifth between them.
    for (double pitch : {98.0, 147.0})
        c.Add({.length = 1.5,
               .from = pitch,
               .to = pitch * 0.985,
               .level = 0.3,
               .attack = 0.12,
               .decay = 0.7,
               .partials = {{1, 1}, {2, 0.6}, {3, 0.4}, {4, 0.2}, {5, 0.1}}});
    c.AddNoise(0, 1.2, 400, 200, 0.05, 0.5);
    return c.Done();
}

std::vector<float> AdvertCard() {
    Clip c(0.6);
    // A brightening rush of noise; the tone below comes in at 0.22 s, before the rush ends at 0.3
    // s.
    c.AddNoise(0, 0.3, 500, 5000, 0.4, 0.2);
    c.Add({.start = 0.22,
           .length = 0.38,
           .from = 1568,
           .to = 1568,
           .level = 0.35,
           .attack = 0.003,
           .decay = 0.12,
           .partials = {{1, 1}, {2.4, 0.25}}});
    return c.Done();
}

}  // namespace

// A new Sound needs its line here, or its clip stays empty.
SoundBank::SoundBank() {
    clips_[static_cast<std::size_t>(Sound::Tap)] = Tap();
    clips_[static_cast<std::size_t>(Sound::Coin)] = Coin();
    clips_[static_cast<std::size_t>(Sound::Purchase)] = Purchase();
    clips_[static_cast<std::size_t>(Sound::Refused)] = Refused();
    clips_[static_cast<std::size_t>(Sound::LevelUp)] = LevelUp();
    clips_[static_cast<std::size_t>(Sound::Offer)] = Offer();
    clips_[static_cast<std::size_t>(Sound::Reward)] = Reward();
    clips_[static_cast<std::size_t>(Sound::Horn)] = Horn();
    clips_[static_cast<std::size_t>(Sound::AdvertCard)] = AdvertCard();
}

const SoundBank& SharedSoundBank() {
    // C++ builds a local static on the first call, once even if threads race for it; the reference
    // then holds until the program ends.
    static const SoundBank bank;
    return bank;
}

}  // namespace tk
