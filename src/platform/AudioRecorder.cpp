/*
 * Turns passing time into 16-bit samples and appends them to a WAV file whose length is known only
 * at the end. Opening writes a header for zero samples to claim its 44 bytes, each advance mixes
 * and appends one stretch of sound, and finishing rewrites the header in place with the true
 * count. Until then the header on disk claims no sound.
 */
#include "platform/AudioRecorder.h"

#include <cmath>

namespace tk {

namespace {

// Shifts out the lowest byte first whatever the host's own byte order: 800 in two bytes is 0x20,
// 0x03.
void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string WavHeader(uint64_t samples, int rate) {
    const auto dataBytes = static_cast<uint32_t>(samples * 2);
    std::string out;
    out += "RIFF";
    // This size leaves out the first 8 bytes, the tag and the size itself: 44 - 8 = 36.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);  // the size of the format chunk
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, 1, 2);   // mono
    PutLittleEndian(out, static_cast<uint32_t>(rate), 4);
    PutLittleEndian(out, static_cast<uint32_t>(rate) * 2, 4);  // bytes a second
    PutLittleEndian(out, 2, 2);                                // bytes a sample
    PutLittleEndian(out, 16, 2);                               // bits a sample
    out += "data";
    PutLittleEndian(out, dataBytes, 4);
    return out;
}

std::unique_ptr<AudioRecorder> AudioRecorder::Open(const std::filesystem::path& file, uint64_t seed,
                                                   std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string header = WavHeader(0, kAudioSampleRate);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    if (!out) {
        error = "cannot write '" + file.string() + "'";
        return nullptr;
    }
    return std::unique_ptr<AudioRecorder>(new AudioRecorder(std::move(out), seed));
}

void AudioRecorder::Advance(double seconds) {
    // Counted from the start each time: 1/60 s is a whole 800 samples, but any other frame length
    // must not drift either.
    const auto before = static_cast<int64_t>(std::llround(seconds_ * kAudioSampleRate));
    seconds_ += seconds;
    const auto after = static_cast<int64_t>(std::llround(seconds_ * kAudioSampleRate));
    // A very short step may round to no new sample; its time stays in seconds_ and counts towards
    // a later call.
    if (after <= before || finished_) return;
    chunk_.resize(static_cast<std::size_t>(after - before));
    // Still mixed once the file is full, since only the writing stops at the limit.
    mixer_.Mix(chunk_.data(), chunk_.size());
    if (truncated_) return;
    uint64_t count = chunk_.size();
    if (written_ + count > kMaxSamples) {
        count = kMaxSamples - written_;
        truncated_ = true;
    }
    bytes_.clear();
    for (std::size_t i = 0; i < count; ++i) PutLittleEndian(bytes_, static_cast<uint16_t>(chunk_[i]), 2);
    out_.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    written_ += count;
}

bool AudioRecorder::Finish(std::string& error) {
    if (finished_) return true;
    finished_ = true;
    const std::string header = WavHeader(written_, kAudioSampleRate);
    out_.seekp(0);
    out_.write(header.data(), static_cast<std::streamsize>(header.size()));
    out_.close();
    // Stream errors stick, so this also catches a write that failed in any earlier Advance, as
    // well as a failed close.
    if (!out_) {
        error = "could not write the whole sound file";
        return false;
    }
    if (truncated_) {
        error = "the sound file ends after its first 12 hours: a WAV file can hold no more";
        return false;
    }
    return true;
}

}  // namespace tk
