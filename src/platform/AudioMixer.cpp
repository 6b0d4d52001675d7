/*
 * Admits sounds as voices and mixes them into 16-bit samples. Play starts a voice or drops the
 * request; Mix moves the voices through their clips, sums them and removes those that have run
 * out. Time is the number of samples mixed, so the spacing rules in Play depend on Mix being
 * called: two requests between mixes fall at the same instant.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

// Headroom for a few sounds at once; louder sums are bent down gently rather than clipped.
constexpr float kMasterGain = 0.7f;
constexpr float kKnee = 0.6f;

// Above the knee, tanh squeezes the excess into the remaining 0.4, so the result stays within 1
// and fits 16 bits once scaled. An input of 1.0 gives 0.6 + 0.4 * tanh(1), about 0.905.
float SoftLimit(float x) {
    const float a = std::abs(x);
    if (a <= kKnee) return x;
    const float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return x < 0 ? -bent : bent;
}

}  // namespace

AudioMixer::AudioMixer(uint64_t seed, const SoundBank& bank)
    : bank_(bank), random_(seed * 0x9E3779B97F4A7C15ull + 0xD1B54A32D192ED03ull) {
    // Far in the past, so that the first request for a sound passes the spacing checks at time
    // zero.
    lastStart_.fill(-1e9);
    voices_.reserve(kMaxVoices);
}

double AudioMixer::NextUnit() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 7;
    random_ ^= random_ << 17;
    // Keeps the top 53 bits, as many as a double holds exactly, so the quotient stays below 1.
    return static_cast<double>(random_ >> 11) / static_cast<double>(uint64_t{1} << 53);
}

void AudioMixer::Play(Sound sound) {
    if (paused_ || !enabled_) return;
    const auto index = static_cast<std::size_t>(sound);
    const double now = Now();
    Voice voice{sound};
    if (sound == Sound::Coin) {
        // The rate decays over about a second, so the level follows how busy the plaza is now.
        coinRate_ = coinRate_ * std::exp(-(now - coinRateAt_)) + 1.0;
        // The rate is updated before the checks below, so coins that are refused also make later
        // ones softer.
        coinRateAt_ = now;
        if (now - lastStart_[index] < kCoinSpacingSeconds) return;
        const auto ringing = std::count_if(voices_.begin(), voices_.end(),
                                           [](const Voice& v) { return v.sound == Sound::Coin; });
        if (static_cast<std::size_t>(ringing) >= kMaxCoinVoices) return;
        voice.rate = 0.94 + 0.12 * NextUnit();
        // At a coinRate_ of 18 the divisor is sqrt(1 + 3) = 2, which halves the level.
        voice.gain = static_cast<float>((0.75 + 0.25 * NextUnit()) / std::sqrt(1.0 + coinRate_ / 6.0));
    } else if (now - lastStart_[index] < kRepeatSeconds) {
        return;
    }
    if (voices_.size() >= kMaxVoices) {
        // A full mixer gives way to anything but one more coin: the oldest coin makes room.
        const auto coin = std::find_if(voices_.begin(), voices_.end(),
                                       [](const Voice& v) { return v.sound == Sound::Coin; });
        // Voices are appended as they start and erasing keeps their order, so the first coin found
        // is the oldest.
        if (sound == Sound::Coin || coin == voices_.end()) return;
        voices_.erase(coin);
    }
    lastStart_[index] = now;
    ++started_[index];
    voices_.push_back(voice);
}

void AudioMixer::SetPaused(bool paused) {
    paused_ = paused;
    if (paused) voices_.clear();
}

void AudioMixer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) voices_.clear();
}

void AudioMixer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::Mix(int16_t* out, std::size_t count) {
    // Counted before the silent exit, so the clock also runs through a pause.
    mixed_ += static_cast<int64_t>(count);
    if (paused_ || !enabled_ || voices_.empty()) {
        std::fill(out, out + count, int16_t{0});
        return;
    }
    scratch_.assign(count, 0.0f);
    for (Voice& v : voices_) {
        const std::vector<float>& clip = bank_.Clip(v.sound);
        for (std::size_t i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(v.position);
            // Interpolation needs the sample after this one, so a voice ends on reaching the last;
            // this also covers an empty clip.
            if (at + 1 >= clip.size()) {
                v.position = static_cast<double>(clip.size());
                break;
            }
            const auto t = static_cast<float>(v.position - static_cast<double>(at));
            scratch_[i] += v.gain * (clip[at] + (clip[at + 1] - clip[at]) * t);
            v.position += v.rate;
        }
    }
    // Also catches a voice whose final step fell on the last sample of the block, after the loop's
    // own check.
    std::erase_if(voices_, [this](const Voice& v) {
        return v.position + 1 >= static_cast<double>(bank_.Clip(v.sound).size());
    });
    const float gain = kMasterGain * volume_;
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(std::lround(SoftLimit(scratch_[i] * gain) * 32767.0f));
}

}  // namespace tk
