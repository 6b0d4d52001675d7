// Any settings.json: defaults where it cannot be used, and short diagnostics.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made once per process and reused for each input; the process id keeps fuzzers running side
    // by side from overwriting each other's file.
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("tk-fuzz-settings-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    {
        // The inner block closes the stream, so the bytes are on file before the settings are
        // loaded. Truncating drops the tail of a longer earlier input.
        std::ofstream out(folder / "settings.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<std::string> diagnostics;
    const tk::Settings settings = tk::LoadSettings(folder, diagnostics);
    // Must hold for every input, whether the id came from the file or from the defaults.
    if (settings.advertisingGameId.size() != 7) std::abort();
    for (const std::string& line : diagnostics) {
        if (line.size() > 400) std::abort();
    }
    return 0;
}
