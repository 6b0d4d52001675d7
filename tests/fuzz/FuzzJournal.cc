// Any bytes as a store's journal: reading it never goes outside it, and folding it into a file
// never makes the file larger than the file and the journal's frames together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/SqliteJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The page size the store's own header would give, or none.
    const uint32_t hints[] = {0, 512, 1024, 4096, 65536};
    const uint32_t hint = hints[data[0] % 5];
    const std::string_view wal(reinterpret_cast<const char*>(data + 1), size - 1);

    const tk::JournalScan scan = tk::ScanJournal(wal, hint);
    if (scan.soundFrames > scan.frames) std::abort();
    if (scan.damage && scan.damage->find('\n') != std::string::npos) std::abort();

    std::string file(8192, 'x');
    tk::FoldJournalInto(file, wal, hint);
    if (file.size() > 8192 + 65536 + wal.size()) std::abort();
    return 0;
}
