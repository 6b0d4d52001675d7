#include "app/SaveCommands.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

#include "app/TextOutput.h"
#include "platform/SaveExchange.h"

namespace tk {

namespace {

// A real save is a few kilobytes; anything this big is the wrong file, and reading it whole would
// only waste memory.
constexpr std::uintmax_t kMaxSaveFileBytes = 64u << 20;

}  // namespace

std::filesystem::path StoreFileIn(const std::filesystem::path& dataDir) {
    return dataDir / "tollkeeper.db";
}

bool ExportSave(const PreferenceStore& store, const std::string& target, std::ostream& standardOutput,
                std::string& error) {
    return WriteTextOutput(target, ExportStoreJson(store), standardOutput, error);
}

bool ImportSave(PreferenceStore& store, const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxSaveFileBytes) {
        error = fmt::format("'{}' is too large to be a saved game ({} bytes); the saved game was not changed",
                            file.string(), size);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = fmt::format("cannot read '{}'; the saved game was not changed", file.string());
        return false;
    }
    std::string why;
    if (!ImportStoreJson(store, text, why)) {
        error = fmt::format("'{}' refused: {}; the saved game was not changed", file.string(), why);
        return false;
    }
    return true;
}

void ResetSave(PreferenceStore& store) {
    store.DeleteAll();
}

SaveCommandResult RunSaveCommands(PreferenceStore& store, const ProgramOptions& options,
                                  std::ostream& standardOutput) {
    SaveCommandResult result;
    if (options.importSaveFile && !ImportSave(store, *options.importSaveFile, result.error)) {
        result.exitStatus = kUsageExitStatus;
        return result;
    }
    if (options.exportSaveTarget &&
        !ExportSave(store, *options.exportSaveTarget, standardOutput, result.error)) {
        result.exitStatus = 1;
        return result;
    }
    if (options.reset) ResetSave(store);
    return result;
}

}  // namespace tk
