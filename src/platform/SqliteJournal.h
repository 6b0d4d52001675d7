#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tk {

// A store's write-ahead journal (its -wal file) read straight from its bytes by SQLite's own format
// rules. SQLite takes a journal whose header or checksums do not hold as holding nothing from there
// on, and its next write empties it: the saves in it would be gone without a word. Looking first
// tells them, and lets what still reads be folded into a copy by hand.
struct JournalScan {
    bool headerSound = false;
    uint32_t pageSize = 0;              // the header's, or the best guess when it does not read
    int64_t frames = 0;                 // whole frames in the file, of any generation, sound or not
    int64_t soundFrames = 0;            // frames from the first on whose salts and checksums hold
    bool holdsSaves = false;            // a committed save among the frames that can be trusted
    std::optional<std::string> damage;  // why saves in it would be skipped, in a few words
};

// Reads `wal` as a journal; `pageSizeHint` (the store's own page size, 0 when unknown) is used where
// the journal's header does not read. A journal ending in a save cut off by a killed process (its
// last frames unfinished), or still holding frames of a generation already folded into the file, is
// sound: only a header that does not read, or a save committed past a frame that does not, is damage.
JournalScan ScanJournal(std::string_view wal, uint32_t pageSizeHint = 0);

// Folds into `file` (the bytes of a store's main file) the pages of every save in `wal` whose
// committing frame can be trusted, as SQLite's checkpoint would, and leaves it the size the last of
// them gave. Past a frame that does not read, the frames chain on from the checksum it stores; the
// frame itself is folded in with its save, damaged as it is, since most of a page still reads.
// Returns how many saves were folded in.
int64_t FoldJournalInto(std::string& file, std::string_view wal, uint32_t pageSizeHint = 0);

}  // namespace tk
