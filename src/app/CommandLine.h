#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayOptions.h"
#include "engine/ScreenShape.h"
#include "platform/AdvertisingService.h"
#include "platform/DateTime.h"

namespace tk {

// "-" as an output target: standard output.
inline constexpr const char* kStandardOutput = "-";

// Everything the command line asked for, checked: values are in range, input files exist and output
// folders exist, so that nothing fails half-way through a long simulated run for a typo.
struct ProgramOptions {
    std::optional<std::filesystem::path> dataDir;  // absent: DefaultDataDirectory()
    bool headless = false;
    std::optional<double> seconds;  // game seconds to run; absent: the default of the mode
    uint64_t seed = 0;
    std::optional<LocalDateTime> clock;  // where the simulated wall clock starts
    std::optional<std::filesystem::path> scriptFile;
    std::optional<std::string> dumpStateTarget;   // a file, or kStandardOutput
    std::optional<std::string> exportSaveTarget;  // a file, or kStandardOutput
    std::optional<std::filesystem::path> importSaveFile;
    bool reset = false;
    std::optional<std::filesystem::path> screenshotFile;
    std::optional<std::filesystem::path> audioOutFile;  // headless: the run's sound as a WAV file
    // The simulator's screen (--screen WxH[@DENSITY]); absent: 720 × 1280 pixels, one a CSS pixel.
    std::optional<ScreenShape> screen;
    bool noAds = false;
    bool alwaysX2 = false;
    std::optional<std::string> adGameId;
    std::optional<std::string>
        eventsTarget;  // a file, kStandardOutput or "off"; absent: the data directory's
    // How every advert ends when nothing else ends it (--adverts finish|skip|fail); absent: finished
    // after the countdown headless, the player's close in the window.
    std::optional<AdvertResult> adverts;
    bool advertsNever = false;  // --adverts never: no advert is ever ready
    bool verbose = false;       // diagnostic lines on standard error too, not only in the log file
    bool control = false;       // --control -: commands from standard input, answers on standard output
    PlayOptions play;           // the built-in player, its sessions and the timeline

    // --import-save, --export-save and --reset act on the store and end the program.
    bool HasSaveCommand() const { return importSaveFile || exportSaveTarget || reset; }
};

struct CommandLineResult {
    std::optional<ProgramOptions> options;  // set: go on; absent: exit with exitStatus
    int exitStatus = 0;
    std::string output;  // for standard output (the usage text)
    std::string error;   // one line for standard error, without the program name
};

// Exit status of a command line or an input the program cannot use.
inline constexpr int kUsageExitStatus = 2;

// The longest run we accept: far beyond any balance study, and the frame count stays exact.
inline constexpr double kMaxRunSeconds = 1e9;

// `args` without the program name.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
CommandLineResult ParseCommandLine(int argc, const char* const* argv);

}  // namespace tk
