/*
 * Looks at a store and its journal through plain reads, keeps the pair aside, and swaps in a store
 * rebuilt from salvaged rows. Progress lives in file names alone: ".partial" is a copy being made,
 * ".salvaging" a store being written, ".salvaged" one that is complete. Each name is reached by a
 * rename once the work behind it is done, so a later start can tell from the folder how far an
 * earlier one came. KeepDamagedCopy has to succeed before ReplaceWithSalvagedStore runs, because
 * the latter deletes the journal and renames over the file.
 */
#include "platform/SqliteStoreFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

#include "platform/BoundedInput.h"
#include "platform/SqliteJournal.h"
#include "platform/SqlitePreferenceStoreSalvage.h"

namespace tk {

namespace {

// SQLite's own header fills the first 100 bytes of a store, so a file with fewer, but not none,
// has been cut short.
constexpr std::size_t kHeaderBytes = 100;

// Appends to the whole name instead of swapping the extension: "tollkeeper.db" and "-wal" give
// "tollkeeper.db-wal", the name SQLite itself uses for the journal.
std::filesystem::path With(const std::filesystem::path& file, std::string_view suffix) {
    return file.string() + std::string(suffix);
}

// A bare file name has an empty parent path, which can be neither listed nor opened, so the
// current folder stands in.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Only a power cut between the two needs this; a killed process loses nothing the kernel holds.
void Sync(const std::filesystem::path& path) {
    // Read-only is enough for fsync and also works on a folder, which is how a rename inside it is
    // brought to the disk.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A missing file is no error here, and a failed removal goes unreported.
void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// A file that cannot be opened reads as empty. With `atMost`, the result is trimmed to the bytes
// really there, so a caller must check its size before indexing into it.
std::string ReadWhole(const std::filesystem::path& file, std::size_t atMost = std::string::npos) {
    std::ifstream in(file, std::ios::binary);
    if (atMost == std::string::npos)
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string bytes(atMost, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(atMost));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Absent counts as empty: SQLite makes an empty journal beside a store it merely reads.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {};
    struct stat sb {};
    const bool hasA = ::stat(a.c_str(), &sa) == 0;
    const bool hasB = ::stat(b.c_str(), &sb) == 0;
    if (!hasA || !hasB) return (hasA ? sa.st_size : 0) == 0 && (hasB ? sb.st_size : 0) == 0;
    // Same device and inode: a hard link made by LinkOrCopy is recognised without reading a byte.
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
    return sa.st_size == sb.st_size && ReadWhole(a) == ReadWhole(b);
}

// A hard link costs no room and no time; a disk that has none gets a copy.
bool LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    // link() refuses a name already taken, so any old file there goes first.
    RemoveQuietly(to);
    // A link shares its bytes with the original. It keeps the damaged state because the original
    // is later removed or renamed over, not rewritten in place.
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        error = ec.message();
        RemoveQuietly(to);
        return false;
    }
    Sync(to);
    return true;
}

// Always 15 characters with the largest unit first, so stamps sorted as text are sorted by local
// time. DamagedCopiesOf cuts names by that length.
std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

std::string DamagedPrefix(const std::filesystem::path& file) {
    return file.filename().string() + ".damaged-";
}

// "<file>.damaged-STAMP" and "<file>.damaged-STAMP-N", oldest first, without their journals.
std::vector<std::filesystem::path> DamagedCopiesOf(const std::filesystem::path& file) {
    const std::string prefix = DamagedPrefix(file);
    std::vector<std::pair<std::pair<std::string, long>, std::filesystem::path>> found;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(FolderOf(file), ec)) {
        const std::string name = item.path().filename().string();
        if (!name.starts_with(prefix) || name.ends_with("-wal") || name.ends_with(".partial")) continue;
        const std::string rest = name.substr(prefix.size());
        const std::string stamp = rest.substr(0, 15);
        // After the 15 characters of the stamp comes a "-" at index 15, so the number starts at
        // 16. A copy without one counts as 0 and sorts first; comparing numbers, not text, puts
        // "-10" after "-9".
        const long n = rest.size() > 16 ? std::strtol(rest.c_str() + 16, nullptr, 10) : 0;
        found.push_back({{stamp, n}, item.path()});
    }
    std::sort(found.begin(), found.end());
    std::vector<std::filesystem::path> copies;
    for (auto& [order, path] : found) copies.push_back(std::move(path));
    return copies;
}

// Gives 0 when the header is too short or lacks SQLite's opening text.
uint32_t PageSizeInHeader(std::string_view header) {
    if (header.size() < kHeaderBytes || header.substr(0, 16) != std::string_view("SQLite format 3\0", 16))
        return 0;
    // The size is stored high byte first: 0x10 0x00 is 4096. 65536 does not fit in two bytes, so
    // the format writes it as 1.
    const uint32_t size =
        static_cast<unsigned char>(header[16]) << 8 | static_cast<unsigned char>(header[17]);
    return size == 1 ? 65536 : size;
}

std::string Bytes(std::uintmax_t n) {
    return n == 1 ? "1 byte" : fmt::format("{} bytes", n);
}

}  // namespace

std::optional<std::string> DamageBeforeOpening(const std::filesystem::path& file) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    const std::uintmax_t size = exists ? std::filesystem::file_size(file, ec) : 0;
    const std::filesystem::path wal = With(file, "-wal");
    const std::string journal = std::filesystem::is_regular_file(wal, ec) ? ReadWhole(wal) : std::string();
    const JournalScan scan =
        ScanJournal(journal, exists ? PageSizeInHeader(ReadWhole(file, kHeaderBytes)) : 0);

    // An empty file is left to the last check, since a new store is also empty: only a journal
    // holding saves makes that damage.
    if (size > 0 && size < kHeaderBytes) {
        return fmt::format("its file is cut short to {}{}", Bytes(size),
                           scan.holdsSaves ? ", and its journal holds the saves" : "");
    }
    // Comes before the empty-file check, so when both hold the journal's damage is what gets
    // reported.
    if (scan.damage) return "its journal is damaged: " + *scan.damage;
    if (size == 0 && scan.holdsSaves)
        return std::string("its file is empty, and its journal holds the saves");
    return std::nullopt;
}

// Finds an earlier copy of the same pair or makes a new one. The `ec` of the folder walk is not
// reported; `error` is set only when a link, copy or rename fails.
std::optional<DamagedCopy> KeepDamagedCopy(const std::filesystem::path& file, std::string& error) {
    const std::string prefix = DamagedPrefix(file);
    std::error_code ec;
    // Copies cut short: the originals they were made from are still in place.
    for (const auto& item : std::filesystem::directory_iterator(FolderOf(file), ec)) {
        const std::string name = item.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".partial")) RemoveQuietly(item.path());
    }
    const std::filesystem::path wal = With(file, "-wal");
    // A journal without its file is kept as a pair all the same.
    if (!std::filesystem::exists(file, ec)) std::ofstream(file, std::ios::binary | std::ios::app).close();

    const std::vector<std::filesystem::path> earlier = DamagedCopiesOf(file);
    // Newest first, as the latest copy is the likeliest match. File and journal must both match,
    // or the copy would lack one half of what is there now.
    for (auto it = earlier.rbegin(); it != earlier.rend(); ++it) {
        if (SameFile(*it, file) && SameFile(With(*it, "-wal"), wal)) return DamagedCopy{*it, true};
    }

    const std::string stamp = LocalStamp();
    std::filesystem::path target = file.string() + ".damaged-" + stamp;
    // Both names must be free: a journal left alone by a stopped run must not end up beside a new
    // file. Within one second the names run STAMP, STAMP-2, STAMP-3.
    for (int n = 2; std::filesystem::exists(target, ec) || std::filesystem::exists(With(target, "-wal"), ec);
         ++n) {
        target = file.string() + ".damaged-" + stamp + "-" + std::to_string(n);
    }
    // The journal first: a copy of the file that is there is a copy of both.
    const auto keep = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
        // The final name appears only by rename, once the content is complete; until then the
        // ".partial" ending keeps DamagedCopiesOf from listing it.
        const std::filesystem::path partial = With(to, ".partial");
        if (!LinkOrCopy(from, partial, error)) return false;
        std::filesystem::rename(partial, to, ec);
        if (ec) {
            error = ec.message();
            RemoveQuietly(partial);
            return false;
        }
        return true;
    };
    if (std::filesystem::exists(wal, ec) && !keep(wal, With(target, "-wal"))) return std::nullopt;
    if (!keep(file, target)) {
        // Without its file the kept journal is of no use, so the pair is dropped together.
        RemoveQuietly(With(target, "-wal"));
        return std::nullopt;
    }
    Sync(FolderOf(file));
    return DamagedCopy{target, false};
}

bool ReplaceWithSalvagedStore(const std::filesystem::path& file, const std::vector<PreferenceEntry>& entries,
                              std::string& error) {
    const std::filesystem::path building = With(file, ".salvaging");
    const std::filesystem::path whole = With(file, ".salvaged");
    // SQLite would open a leftover as an existing store and roll its journal back into it, mixing
    // old rows with the new.
    RemoveQuietly(building);
    RemoveQuietly(With(building, "-journal"));

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(building.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // One file, synced at its commit: whole before it is renamed, and nothing beside it to carry along.
    const std::string setup =
        std::string("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; ") + kStoreTableSql + "; BEGIN";
    // From here `rc` carries the first failure: each later step runs only while it is SQLITE_OK,
    // and the clean-up below runs either way.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(
            db, "INSERT OR REPLACE INTO prefs(key, kind, ivalue, tvalue) VALUES (?1, ?2, ?3, ?4)", -1,
            &insert, nullptr);
    // All rows go into the one transaction begun in the setup. If a key occurs twice, the later
    // entry replaces the earlier.
    for (std::size_t i = 0; rc == SQLITE_OK && i < entries.size(); ++i) {
        const PreferenceEntry& entry = entries[i];
        sqlite3_bind_text(insert, 1, entry.key.data(), static_cast<int>(entry.key.size()), SQLITE_TRANSIENT);
        if (const auto* number = std::get_if<int64_t>(&entry.value)) {
            sqlite3_bind_int(insert, 2, kStoreKindInteger);
            sqlite3_bind_int64(insert, 3, *number);
            sqlite3_bind_null(insert, 4);
        } else {
            const std::string& text = std::get<std::string>(entry.value);
            sqlite3_bind_int(insert, 2, kStoreKindText);
            sqlite3_bind_null(insert, 3);
            sqlite3_bind_text(insert, 4, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        rc = sqlite3_step(insert);
        // A finished insert answers SQLITE_DONE, which is turned into SQLITE_OK so that the loop
        // goes on.
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Asked before the close, while the connection still holds the error.
    if (rc != SQLITE_OK) error = db ? SqliteFailureCause(db, rc, building) : sqlite3_errstr(rc);
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
        rc = SQLITE_IOERR;
        error = "it could not be closed";
    }
    std::error_code ec;
    // This rename is the turning point: from now on FinishCutShortSalvage would carry the
    // replacement through instead of throwing the work away.
    if (rc == SQLITE_OK) std::filesystem::rename(building, whole, ec);
    if (rc != SQLITE_OK || ec) {
        if (ec) error = ec.message();
        RemoveQuietly(building);
        RemoveQuietly(With(building, "-journal"));
        return false;
    }
    // The ".salvaged" name must be on disk before the old journal goes, or a power cut could leave
    // neither.
    Sync(FolderOf(file));

    // The damaged file's journal would be read as the salvaged store's own: it goes first.
    RemoveQuietly(With(file, "-wal"));
    RemoveQuietly(With(file, "-shm"));
    std::filesystem::rename(whole, file, ec);
    // The whole store stays under its ".salvaged" name here, for FinishCutShortSalvage to try
    // again.
    if (ec) {
        error = ec.message();
        return false;
    }
    Sync(FolderOf(file));
    return true;
}

std::optional<std::string> FinishCutShortSalvage(const std::filesystem::path& file) {
    // A store still under ".salvaging" may lack rows or its commit, so it is removed, not used.
    for (const char* leftover :
         {".salvaging", ".salvaging-journal", ".salvage-read", ".salvage-read-journal"})
        RemoveQuietly(With(file, leftover));
    const std::filesystem::path whole = With(file, ".salvaged");
    std::error_code ec;
    if (!std::filesystem::exists(whole, ec)) return std::nullopt;

    // Made whole only after the damaged original was kept aside, so the original may go.
    RemoveQuietly(With(file, "-wal"));
    RemoveQuietly(With(file, "-shm"));
    std::filesystem::rename(whole, file, ec);
    // The ".salvaged" file is still there after a failure, so the next call tries once more.
    if (ec) {
        return fmt::format(
            "the saved game {} was being replaced by what could be salvaged from it when an "
            "earlier start was stopped, and that still cannot be finished ({})",
            OneLine(file.string()), ec.message());
    }
    Sync(FolderOf(file));
    // Sorted oldest first, so the last is the newest copy, the one named in the message.
    const std::vector<std::filesystem::path> copies = DamagedCopiesOf(file);
    return fmt::format(
        "the saved game {} had been found damaged by a start that was stopped before it could put what it "
        "salvaged in its place; that is done now{}",
        OneLine(file.string()),
        copies.empty() ? std::string()
                       : "; the damaged original is kept at " + OneLine(copies.back().string()));
}

}  // namespace tk
