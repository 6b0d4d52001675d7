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

// The one table of a store, as every store of this game was made.
inline constexpr const char* kStoreTableSql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, tvalue "
    "TEXT)";

struct SalvagedRows {
    std::vector<PreferenceEntry> entries;  // every row that read cleanly, integers and texts as stored
    std::vector<std::string> lostKeys;     // keys the key index still names whose rows could not be read
    bool somethingLost = false;            // some row could not be read (its key may be unknown)
    bool layoutUnreadable = false;         // not even the table's layout read: nothing could be tried
};

// Reads every row that still reads from the prefs table of `db`, walking around damaged pages: up
// the table until a read fails, down from the top until one fails, and row by row in between.
SalvagedRows SalvageRows(sqlite3* db);

// The rows still in the damaged store kept at `copy` (and its -wal), read from the bytes of the files
// themselves rather than through SQLite's view of them: the journal's saves are folded in by hand
// (SQLite skips a journal whose header or checksums do not read), and a first page that does not read
// (or `rebuildFirstPage`) is made afresh, as every store of this game has the same one. The rows are
// then read from a scratch copy at `scratch`, removed afterwards.
SalvagedRows SalvageFromFiles(const std::filesystem::path& copy, const std::filesystem::path& scratch,
                              bool rebuildFirstPage);

// The first problem PRAGMA quick_check finds (or the error that stopped it); nothing when it says ok.
std::optional<std::string> QuickCheckProblem(sqlite3* db);

// Why an operation on `db` failed with `rc`, in words a player can act on ("the disk is full
// (12 KB free)", "the store is read-only", ...). Call it right after the failure.
std::string SqliteFailureCause(sqlite3* db, int rc, const std::filesystem::path& file);

}  // namespace tk
