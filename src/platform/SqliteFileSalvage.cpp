// Salvage from the bytes of a damaged store's files, for damage that SQLite's own reading would
// hide or refuse whole: a journal it would skip, a first page it cannot read.
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

#include "platform/SqliteJournal.h"
#include "platform/SqlitePreferenceStoreSalvage.h"

namespace tk {

namespace {

constexpr std::size_t kHeaderBytes = 100;
constexpr uint32_t kDefaultPageSize = 4096;

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t PageSizeInHeader(std::string_view file) {
    if (file.size() < kHeaderBytes || file.substr(0, 16) != std::string_view("SQLite format 3\0", 16))
        return 0;
    const uint32_t size = static_cast<unsigned char>(file[16]) << 8 | static_cast<unsigned char>(file[17]);
    if (size == 1) return 65536;
    return size >= 512 && size <= 32768 && (size & (size - 1)) == 0 ? size : 0;
}

// The first page of an empty store of this game: its header and the table's layout. Every store was
// made this way, with the table's pages right after it, so it stands in for one that does not read.
std::string FreshFirstPage(uint32_t pageSize) {
    std::string page;
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
        const std::string sql = fmt::format("PRAGMA page_size={}; {}", pageSize, kStoreTableSql);
        sqlite3_int64 size = 0;
        unsigned char* bytes = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
            bytes = sqlite3_serialize(db, "main", &size, 0);
        if (bytes) page.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
        sqlite3_free(bytes);
    }
    sqlite3_close(db);
    page.resize(pageSize, '\0');
    return page;
}

void RemoveScratch(const std::filesystem::path& scratch) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(scratch.string() + suffix, ec);
}

}  // namespace

SalvagedRows SalvageFromFiles(const std::filesystem::path& copy, const std::filesystem::path& scratch,
                              bool rebuildFirstPage) {
    std::string file = ReadWhole(copy);
    const std::string journal = ReadWhole(copy.string() + "-wal");
    uint32_t pageSize = PageSizeInHeader(file);
    if (pageSize == 0) pageSize = journal.empty() ? kDefaultPageSize : ScanJournal(journal).pageSize;
    if (pageSize == 0) pageSize = kDefaultPageSize;

    file.resize(std::max<std::size_t>(pageSize, (file.size() + pageSize - 1) / pageSize * pageSize), '\0');
    FoldJournalInto(file, journal, pageSize);
    if (file.size() < pageSize) file.resize(pageSize, '\0');
    if (rebuildFirstPage || PageSizeInHeader(file) != pageSize)
        file.replace(0, pageSize, FreshFirstPage(pageSize));
    // The journal is folded in: the copy is a file of its own, and its size is the file's.
    file[18] = file[19] = 1;
    file.replace(28, 4, 4, '\0');

    SalvagedRows result;
    RemoveScratch(scratch);
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
        if (!out) {
            result.somethingLost = true;
            result.layoutUnreadable = true;
        }
    }
    sqlite3* db = nullptr;
    if (!result.layoutUnreadable &&
        sqlite3_open_v2(scratch.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        result = SalvageRows(db);
    } else {
        result.somethingLost = true;
        result.layoutUnreadable = true;
    }
    sqlite3_close(db);
    RemoveScratch(scratch);
    return result;
}

}  // namespace tk
