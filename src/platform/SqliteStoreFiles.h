#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"

namespace tk {

// The store's files on disk around a damaged store: looked at before SQLite may touch them, kept
// aside exactly as found, and replaced by a salvaged store in one rename, so that a process killed
// at any moment leaves either the damaged original in place or the whole salvaged store.
//
// Beside "tollkeeper.db": "tollkeeper.db.damaged-YYYYMMDD-HHMMSS" (and its -wal) the copies aside,
// "tollkeeper.db.salvaging" the salvaged store while it is written, "tollkeeper.db.salvaged" once it
// is whole and about to take the store's place.

// Damage SQLite itself would not report, but would answer with an empty store (and the journal
// emptied at the first write): a file cut short below its header, or empty while its journal holds
// saves, or a journal whose header or a frame before a save does not read. Only looks.
std::optional<std::string> DamageBeforeOpening(const std::filesystem::path& file);

struct DamagedCopy {
    std::filesystem::path path;  // the copy of the file; its journal, if any, beside it as path + "-wal"
    bool madeEarlier = false;    // a start stopped before finishing its salvage had already made it
};

// Keeps `file` and its -wal aside under "<file>.damaged-YYYYMMDD-HHMMSS" (local time), as hard links
// where the disk allows, else as copies; the originals stay in place. A copy of these very files
// made by an earlier start is used again rather than made twice. Nothing, with why in `error`.
std::optional<DamagedCopy> KeepDamagedCopy(const std::filesystem::path& file, std::string& error);

// Writes `entries` into a fresh store beside `file` and, once it is whole on disk, puts it in the
// place of `file`, dropping the damaged file's journal (kept aside by KeepDamagedCopy) first.
// False, with why in `error`, and `file` left as it was, when it could not be made.
bool ReplaceWithSalvagedStore(const std::filesystem::path& file, const std::vector<PreferenceEntry>& entries,
                              std::string& error);

// At open: a salvaged store left whole beside `file` by a start that was stopped before it could put
// it in place is put in place now, and what was done is said in the one line returned; leftovers of
// a salvage stopped earlier still are removed (the damaged original is still in place then).
std::optional<std::string> FinishCutShortSalvage(const std::filesystem::path& file);

}  // namespace tk
