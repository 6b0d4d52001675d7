#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/ProgramRun.h"

// The simulator's sound from outside: a scripted minute recorded with --audio-out.
namespace tk {
namespace {

using app_testing::DataDirProgramTest;
using app_testing::ProgramRun;
using app_testing::ReadFile;
using app_testing::WriteFile;

constexpr int kRate = 48000;

// Taps, money and two purchases, a level-up, ten seconds paused, a tap after the resume.
constexpr const char* kMinute =
    "1 tap\n"
    "1.5 tap\n"
    "3 debug AddMoney\n"
    "4 press carUpgradeButton\n"
    "5 press carUpgradeButton\n"
    "8 debug Level 5\n"
    "10 pause\n"
    "20 resume\n"
    "22 tap\n";

uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

class AudioProgramTest : public DataDirProgramTest {
  protected:
    std::string wav = scratch / "minute.wav";

    // The samples of the file, after checking it is the 16-bit mono 48 kHz PCM it says it is.
    std::vector<int16_t> Record(const std::string& script, double seconds = 60) {
        WriteFile(scratch / "minute.txt", script);
        const ProgramRun run =
            Tollkeeper({"--headless", "--events", "off", "--seconds", std::to_string(seconds), "--script",
                        scratch / "minute.txt", "--audio-out", wav});
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string bytes = ReadFile(wav);
        EXPECT_GE(bytes.size(), 44u);
        if (bytes.size() < 44) return {};
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(LittleEndian(bytes, 4, 4), bytes.size() - 8);
        EXPECT_EQ(LittleEndian(bytes, 20, 2), 1u);  // PCM
        EXPECT_EQ(LittleEndian(bytes, 22, 2), 1u);  // mono
        EXPECT_EQ(LittleEndian(bytes, 24, 4), static_cast<uint32_t>(kRate));
        EXPECT_EQ(LittleEndian(bytes, 34, 2), 16u);
        EXPECT_EQ(bytes.substr(36, 4), "data");
        EXPECT_EQ(LittleEndian(bytes, 40, 4), bytes.size() - 44);
        std::vector<int16_t> samples((bytes.size() - 44) / 2);
        std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
        return samples;
    }

    // The loudest sample in [from, to) seconds of game-host time.
    static int Peak(const std::vector<int16_t>& samples, double from, double to) {
        const auto begin = std::min(samples.size(), static_cast<std::size_t>(from * kRate));
        const auto end = std::min(samples.size(), static_cast<std::size_t>(to * kRate));
        int peak = 0;
        for (std::size_t i = begin; i < end; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        return peak;
    }
};

TEST_F(AudioProgramTest, AScriptedMinuteSoundsWhereThingsHappenAndIsSilentWhilePaused) {
    const std::vector<int16_t> samples = Record(kMinute);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(60 * kRate));
    const struct {
        const char* what;
        double from, to;
    } heard[] = {
        {"the first tap", 1.0, 1.1},     {"the second tap", 1.5, 1.6},
        {"a purchase", 4.0, 4.3},        {"a purchase", 5.0, 5.3},
        {"the level-up", 8.0, 8.6},      {"the tap after the pause", 22.0, 22.1},
        {"the ship's horn", 40.0, 41.0},  // it sets off after 30 s of play, ten of them paused
    };
    for (const auto& h : heard) EXPECT_GT(Peak(samples, h.from, h.to), 1000) << h.what;
    // Within a frame of the pause line, everything stops, and nothing is heard until the resume.
    EXPECT_EQ(Peak(samples, 10.0 + 1.0 / 60, 20.0), 0);
    EXPECT_EQ(Peak(samples, 0, 1.0), 0) << "nothing has happened yet";
}

TEST_F(AudioProgramTest, TheSameSeedAndScriptGiveTheSameFileByteForByte) {
    Record(kMinute, 45);
    const std::string first = ReadFile(wav);
    std::filesystem::remove_all(dataDir);
    Record(kMinute, 45);
    EXPECT_EQ(ReadFile(wav), first);
}

TEST_F(AudioProgramTest, WithSoundSwitchedOffTheFileIsSilentThroughout) {
    std::filesystem::create_directories(dataDir);
    WriteFile(dataDir + "/settings.json", R"({"isSoundOn": false})");
    const std::vector<int16_t> samples = Record(kMinute);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(60 * kRate));
    EXPECT_EQ(Peak(samples, 0, 60), 0);
}

// The player's switch in the settings panel, pressed by a script before anything sounds; the next
// run on the same save keeps it. The volume control makes the same minute quieter, not silent.
TEST_F(AudioProgramTest, ThePlayersSoundSwitchSilencesTheFileAndTheVolumeLowersIt) {
    const int loudest = Peak(Record(kMinute), 0, 60);
    std::filesystem::remove_all(dataDir);
    const std::string quieter =
        "0.2 press settingsButton\n0.3 press volumeDownButton\n0.4 press volumeDownButton\n"
        "0.5 press volumeDownButton\n0.6 press volumeDownButton\n0.7 press volumeDownButton\n"
        "0.8 press settingsCloseButton\n";
    const int half = Peak(Record(quieter + kMinute), 0, 60);
    EXPECT_GT(half, 1000);
    EXPECT_LT(half, loudest * 3 / 4) << "at half volume, against " << loudest;

    std::filesystem::remove_all(dataDir);
    const std::vector<int16_t> off = Record(
        std::string("0.2 press settingsButton\n0.4 press soundToggle\n0.6 press settingsCloseButton\n") +
        kMinute);
    ASSERT_EQ(off.size(), static_cast<std::size_t>(60 * kRate));
    EXPECT_EQ(Peak(off, 0, 60), 0);
    EXPECT_EQ(Peak(Record(kMinute), 0, 60), 0) << "the switch is kept in the save";
}

TEST_F(AudioProgramTest, AFileThatCannotBeMadeOrAWindowRunIsRefusedUpFront) {
    const struct {
        std::vector<std::string> args;
        std::string mentioned;
    } cases[] = {
        {{"--headless", "--audio-out", scratch / "no such folder/a.wav"}, "does not exist"},
        {{"--headless", "--audio-out", scratch.Path().string()}, "is a folder"},
        {{"--audio-out", wav}, "--headless"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentioned);
        const ProgramRun run = Tollkeeper(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.mentioned), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace tk
