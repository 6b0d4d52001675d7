#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"

struct sqlite3;

namespace tk {

// The pieces of dealing with a damaged or failing store file, kept apart from everyday reads and writes.

// Store kinds of a row: what SetInt and SetString write.
inline constexpr int kStoreKindInteger = 0;
inline constexpr int kStoreKindText = 1;

struct SalvagedRows {
    std::vector<PreferenceEntry> entries;  // every row that read cleanly, integers and texts as stored
    std::vector<std::string> lostKeys;     // keys the key index still names whose rows could not be read
    bool somethingLost = false;            // some row could not be read (its key may be unknown)
};

// Reads every row that still reads from the prefs table of `db`, walking around damaged pages: up
// the table until a read fails, down from the top until one fails, and row by row in between.
SalvagedRows SalvageRows(sqlite3* db);

// The first problem PRAGMA quick_check finds (or the error that stopped it); nothing when it says ok.
std::optional<std::string> QuickCheckProblem(sqlite3* db);

// Renames `file` (and its -wal) to "<file>.damaged-YYYYMMDD-HHMMSS" in local time and drops its -shm.
// The new name, or nothing with the reason in `error`.
std::optional<std::filesystem::path> MoveDamagedFileAside(const std::filesystem::path& file,
                                                          std::string& error);

// Why an operation on `db` failed with `rc`, in words a player can act on ("the disk is full
// (12 KB free)", "the store is read-only", ...). Call it right after the failure.
std::string SqliteFailureCause(sqlite3* db, int rc, const std::filesystem::path& file);

}  // namespace tk
