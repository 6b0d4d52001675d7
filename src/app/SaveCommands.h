#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/CommandLine.h"
#include "platform/PreferenceStore.h"

namespace tk {

// The saved game of a data folder: one SQLite file.
std::filesystem::path StoreFileIn(const std::filesystem::path& dataDir);

// The whole store as one JSON object, to a file or to `standardOutput` ("-"). False when it could not be
// written, or when some entries could not be read (what did read is written all the same).
bool ExportSave(const PreferenceStore& store, const std::string& target, std::ostream& standardOutput,
                std::string& error);
// Replaces the store with the JSON object in `file`. Anything else is refused and the store kept as it was.
bool ImportSave(PreferenceStore& store, const std::filesystem::path& file, std::string& error);
// False, with the reason in `error`, when the store could not be wiped (read-only, full disk).
bool ResetSave(PreferenceStore& store, std::string& error);

struct SaveCommandResult {
    int exitStatus = 0;
    std::string error;  // one line, without the program name
};

// The save commands of `options`, in this order: import, export, reset. Export comes before reset so
// that "--export-save backup.json --reset" keeps a copy of what is wiped. A refused import stops
// there (exit status 2), an output that cannot be written too (exit status 1), and so does a store that
// would not take the import or the reset (exit status 1).
SaveCommandResult RunSaveCommands(PreferenceStore& store, const ProgramOptions& options,
                                  std::ostream& standardOutput);

}  // namespace tk
