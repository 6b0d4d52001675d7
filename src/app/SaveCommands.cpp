#include "app/SaveCommands.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

#include "app/TextOutput.h"
#include "platform/BoundedInput.h"
#include "platform/SaveExchange.h"

namespace tk {

std::filesystem::path StoreFileIn(const std::filesystem::path& dataDir) {
    return dataDir / "tollkeeper.db";
}

bool ExportSave(const PreferenceStore& store, const std::string& target, std::ostream& standardOutput,
                std::string& error) {
    const std::string text = ExportStoreJson(store);
    if (!WriteTextOutput(target, text, standardOutput, error)) return false;
    if (const std::string problem = store.ReadProblem(); !problem.empty()) {
        // What did read is written all the same; the status says the export is not the whole save.
        error = "the export is incomplete: " + problem;
        return false;
    }
    return true;
}

bool ImportSave(PreferenceStore& store, const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxSaveFileBytes) {
        error = fmt::format("'{}' is too large to be a saved game ({} bytes); the saved game was not changed",
                            QuotablePath(file.string()), size);
        return false;
    }
    // The size above is only what the folder says: a device or a pipe is bounded while it is read.
    BoundedRead read = ReadFileAtMost(file, kMaxSaveFileBytes);
    if (!read.text) {
        error =
            fmt::format("'{}' {}; the saved game was not changed", QuotablePath(file.string()), read.problem);
        return false;
    }
    const std::string text = std::move(*read.text);
    std::string why;
    if (!ImportStoreJson(store, text, why)) {
        error =
            fmt::format("'{}' refused: {}; the saved game was not changed", QuotablePath(file.string()), why);
        return false;
    }
    if (const std::string problem = store.WriteProblem(); !problem.empty()) {
        error = fmt::format("'{}' was not imported: {}; the saved game was not changed",
                            QuotablePath(file.string()), problem);
        return false;
    }
    return true;
}

bool ResetSave(PreferenceStore& store, std::string& error) {
    store.DeleteAll();
    if (const std::string problem = store.WriteProblem(); !problem.empty()) {
        error = "--reset: the saved game was not wiped: " + problem;
        return false;
    }
    return true;
}

SaveCommandResult RunSaveCommands(PreferenceStore& store, const ProgramOptions& options,
                                  std::ostream& standardOutput) {
    SaveCommandResult result;
    if (options.importSaveFile && !ImportSave(store, *options.importSaveFile, result.error)) {
        // A file that was refused is the caller's to fix; a store that would not take it is not.
        result.exitStatus = store.WriteProblem().empty() ? kUsageExitStatus : 1;
        return result;
    }
    if (options.exportSaveTarget &&
        !ExportSave(store, *options.exportSaveTarget, standardOutput, result.error)) {
        result.exitStatus = 1;
        return result;
    }
    if (options.reset && !ResetSave(store, result.error)) result.exitStatus = 1;
    return result;
}

}  // namespace tk
