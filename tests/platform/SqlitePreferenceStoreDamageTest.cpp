#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "ScratchDirectory.h"
#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"

namespace tk {
namespace {

// Damage is placed at multiples of this size, so it has to equal the page size of the store's
// files; otherwise an overwrite would straddle two pages.
constexpr std::size_t kPageSize = 4096;

// A file that cannot be opened gives an empty string, not an error, so callers that depend on
// content have to check for it.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Returns the first column of the first row, "(error)" when there is no row or the statement
// fails, and "(null)" for an SQL NULL. The text is copied before the statement is finalized,
// because SQLite's pointer is invalid afterwards.
std::string QueryText(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string result = "(error)";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        result = text ? reinterpret_cast<const char*>(text) : "(null)";
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// A store of a real shape, big enough to span many pages, then damaged as a failing disk would.
class SqlitePreferenceStoreDamageTest : public ::testing::Test {
  protected:
    testing_support::ScratchDirectory scratch;
    // Initialized from scratch, so it must stay declared after it.
    std::filesystem::path file = scratch.Path() / "tollkeeper.db";
    std::map<std::string, std::string> saved;

    // Both locals go out of scope at the end, the transaction before the store, so the file is
    // closed before a test touches its bytes. Tests also call this directly to rebuild the file.
    void SetUp() override {
        SqlitePreferenceStore store(file);
        StoreTransaction transaction(store);
        // Each value is about 700 bytes, so the data comes to some 84 KB, or more than 20 pages.
        // Entry 27 has the key entry_1027 and the value of 700 times 'b' followed by "27", which
        // makes every value distinct.
        for (int i = 0; i < 120; ++i) {
            const std::string key = "entry_" + std::to_string(1000 + i);
            saved[key] = std::string(700, static_cast<char>('a' + i % 26)) + std::to_string(i);
            store.SetString(key, saved[key]);
        }
    }

    // Journals set aside are skipped, so a database moved together with its journal counts as one
    // copy.
    std::vector<std::filesystem::path> CopiesAside() const {
        std::vector<std::filesystem::path> copies;
        for (const auto& item : std::filesystem::directory_iterator(scratch.Path())) {
            const std::string name = item.path().filename().string();
            if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal"))
                copies.push_back(item.path());
        }
        return copies;
    }

    // Damages the file as a failing disk would, then opens it as the game does; `bytes` is left
    // holding the damaged file.
    std::unique_ptr<SqlitePreferenceStore> OpenDamaged(const std::function<void(std::string&)>& damage,
                                                       std::string& bytes) {
        bytes = ReadBytes(file);
        damage(bytes);
        WriteBytes(file, bytes);
        std::string error;
        auto store = SqlitePreferenceStore::Open(file, &error);
        // A non-fatal check, since the fatal kind cannot be used in a function that returns a
        // value. Callers have to test the result for null themselves.
        EXPECT_NE(store, nullptr) << error;
        if (store) {
            const std::string& report = store->DamageReport();
            EXPECT_NE(report.find("is damaged"), std::string::npos) << report;
        }
        return store;
    }

    // Has to run while the file is still intact: on a query that fails, "(error)" would reach
    // stoll, which throws.
    int64_t PageOf(const char* objectName) const {
        return std::stoll(QueryText(
            file,
            (std::string("SELECT rootpage FROM sqlite_master WHERE name = '") + objectName + "'").c_str()));
    }
};

TEST_F(SqlitePreferenceStoreDamageTest, ADamagedStoreIsSetAsideWhatReadsIsKeptAndNothingIsSavedOverIt) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        bool everyEntryReads;  // only the index was hit: the rows themselves are all there
    };
    const std::vector<Case> cases = {
        {"truncated to half", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }, false},
        {"a page in the middle overwritten",
         [](std::string& bytes) {
             // The integer division rounds the middle down to a page start. For a file of 100000
             // bytes, 50000 / 4096 gives 12, so the overwrite begins at 49152 and covers exactly
             // one page.
             bytes.replace(bytes.size() / 2 / kPageSize * kPageSize, kPageSize, kPageSize, '\xff');
         },
         false},
        {"the key index overwritten",
         [this](std::string& bytes) {
             // SQLite creates this index itself to enforce the unique key of prefs. Pages are
             // numbered from 1, so page 3 starts at byte 8192. The lookup still sees a sound file,
             // because OpenDamaged changes only a copy in memory until the damage function
             // returns.
             const auto page = static_cast<std::size_t>(PageOf("sqlite_autoindex_prefs_1"));
             bytes.replace((page - 1) * kPageSize, kPageSize, kPageSize, '\x5a');
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves its database and its copy behind. Without clearing them,
        // CopiesAside would find more than one and the rebuilt store would not start from nothing.
        for (const auto& item : std::filesystem::directory_iterator(scratch.Path()))
            std::filesystem::remove(item);
        SetUp();
        std::string bytes;
        auto store = OpenDamaged(c.damage, bytes);
        ASSERT_NE(store, nullptr);
        const std::string& report = store->DamageReport();
        EXPECT_NE(report.find("--import-save"), std::string::npos) << report;

        // The original, exactly as it was found, under a name the report gives.
        const auto copies = CopiesAside();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(report.find(copies[0].string()), std::string::npos) << report;
        EXPECT_EQ(ReadBytes(copies[0]), bytes);
        EXPECT_EQ(report.find('\n'), std::string::npos);

        // Every entry the fresh store holds is the one saved; with only the index hit, all of them are.
        const auto entries = store->Entries();
        EXPECT_FALSE(entries.empty());
        for (const auto& entry : entries) {
            ASSERT_TRUE(saved.count(entry.key)) << entry.key;
            // The variant comparison checks the kind as well as the content, so a text that came
            // back as an integer would fail.
            EXPECT_EQ(entry.value, (std::variant<int64_t, std::string>(saved.at(entry.key)))) << entry.key;
        }
        if (c.everyEntryReads) {
            EXPECT_EQ(entries.size(), saved.size());
        } else {
            // Together with the check for emptiness above, this demands a partial rescue: some
            // entries kept and some lost.
            EXPECT_LT(entries.size(), saved.size());
        }
        // A read problem is expected exactly when entries are missing. With only the index hit
        // there is a damage report but no read problem.
        EXPECT_EQ(store->ReadProblem().empty(), entries.size() == saved.size()) << store->ReadProblem();

        // Saving goes on in the fresh file, which is sound; the copy is never written again.
        store->SetString("playerData", "after the damage");
        // Closes the store first, so the checks below look at the file as a finished run leaves
        // it.
        store.reset();
        EXPECT_EQ(QueryText(file, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(ReadBytes(copies[0]), bytes);
        SqlitePreferenceStore again(file);
        EXPECT_EQ(again.DamageReport(), "");
        EXPECT_EQ(again.GetString("playerData"), "after the damage");
    }
}

// The names of the entries lost come from the damaged file itself: whatever they hold, the report
// stays one line, and a name with a line break reads with the break written out.
TEST_F(SqlitePreferenceStoreDamageTest, LostEntriesWithLineBreaksInTheirNamesStillMakeAOneLineReport) {
    // Drops the database SetUp made, so that every entry in the file has the awkward name.
    std::filesystem::remove(file);
    {
        SqlitePreferenceStore store(file);
        StoreTransaction transaction(store);
        for (int i = 0; i < 120; ++i)
            store.SetString("line\nbreak\x1b_" + std::to_string(1000 + i), std::string(700, 'x'));
    }
    std::string bytes;
    auto store = OpenDamaged([](std::string& b) { b.resize(b.size() / 2); }, bytes);
    ASSERT_NE(store, nullptr);
    const std::string& report = store->DamageReport();
    EXPECT_EQ(report.find('\n'), std::string::npos) << report;
    EXPECT_EQ(report.find('\x1b'), std::string::npos) << report;
    // The doubled backslashes mean that the report holds a visible backslash and letter in place
    // of the raw control characters.
    EXPECT_NE(report.find("line\\nbreak\\x1b_"), std::string::npos) << report;
    const std::string problem = store->ReadProblem();
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
}

TEST_F(SqlitePreferenceStoreDamageTest, TheJournalGoesAsideWithTheFile) {
    // A save still in the journal (the last run ended without folding it in), then the file damaged.
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // Closing the last connection normally folds the journal into the database and deletes it.
        // This setting prevents that, so the new row exists only in the -wal file.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(db, "INSERT OR REPLACE INTO prefs VALUES ('playerData', 1, NULL, 'in the journal')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const std::string wal = ReadBytes(file.string() + "-wal");
    // Without this, a missing journal would read as empty on both sides and the comparison at the
    // end would prove nothing.
    ASSERT_FALSE(wal.empty());
    std::string bytes = ReadBytes(file);
    bytes.resize(bytes.size() / 3);
    WriteBytes(file, bytes);

    // Capture starts before the store is constructed, because the damage is found and logged
    // during construction.
    LogCapture log;
    SqlitePreferenceStore store(file);
    ASSERT_TRUE(store.IsOpen());
    EXPECT_TRUE(log.Contains("is damaged")) << ::testing::PrintToString(log.Lines());
    const auto copies = CopiesAside();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), bytes);
    // The journal takes the copy's name plus "-wal", which is where SQLite looks for it when the
    // copy is opened.
    EXPECT_EQ(ReadBytes(copies[0].string() + "-wal"), wal);
}

// The table's first page replaced by a sound but empty one: the table reads whole, and empty. Only
// the key index still names the rows, and the report names them too.
TEST_F(SqlitePreferenceStoreDamageTest, AnEmptyTableWhoseIndexNamesRowsNamesThemAsLost) {
    std::string bytes;
    auto store = OpenDamaged(
        [this](std::string& b) {
            const auto page = static_cast<std::size_t>(PageOf("prefs"));
            std::string empty(kPageSize, '\0');
            empty[0] = 13;  // a leaf of a table, no cells, its content area at the end of the page
            empty[5] = static_cast<char>(kPageSize >> 8);
            b.replace((page - 1) * kPageSize, kPageSize, empty);
        },
        bytes);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Entries().empty());
    const std::string& report = store->DamageReport();
    EXPECT_NE(report.find("these entries could not be read: entry_1000, entry_1001"), std::string::npos)
        << report;
    EXPECT_NE(report.find("and 108 more"), std::string::npos) << report;
    EXPECT_NE(store->ReadProblem().find("entry_1000"), std::string::npos) << store->ReadProblem();
    EXPECT_EQ(ReadBytes(CopiesAside().at(0)), bytes);
}

TEST_F(SqlitePreferenceStoreDamageTest, ASoundStoreIsLeftAlone) {
    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.DamageReport(), "");
    EXPECT_EQ(store.ReadProblem(), "");
    EXPECT_TRUE(CopiesAside().empty());
    EXPECT_EQ(store.Entries().size(), saved.size());
}

TEST_F(SqlitePreferenceStoreDamageTest, AReadThatFailsLaterSetsTheFileAsideBeforeTheNextWrite) {
    SqlitePreferenceStore store(file);
    ASSERT_EQ(store.DamageReport(), "");
    // Another writer makes the store drop what it had cached; then a page of the file goes bad.
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // Keeps the inserted row in the journal and out of the main file, whose middle page is
        // overwritten next.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(db, "INSERT OR REPLACE INTO prefs VALUES ('other', 0, 1, NULL)", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    std::string bytes = ReadBytes(file);
    bytes.replace(bytes.size() / 2 / kPageSize * kPageSize, kPageSize, kPageSize, '\xff');
    // Rewrites the same file in place instead of replacing it, so the store that is already open
    // sees the bad page.
    WriteBytes(file, bytes);

    LogCapture log;
    int unread = 0;
    // Adds one for each saved value that no longer reads back. The bad page must cost at least
    // one, or the rest of the test would have nothing to show.
    for (const auto& [key, value] : saved) unread += store.GetString(key) != value;
    ASSERT_GT(unread, 0);
    EXPECT_NE(store.ReadProblem(), "");
    EXPECT_TRUE(CopiesAside().empty());  // reading alone changes nothing on disk

    // The first write after the failed reads is what triggers the move: the damaged file goes
    // aside first, then the value lands in the fresh one.
    store.SetString("playerData", "saved after the damage");
    EXPECT_TRUE(log.Contains("is damaged")) << ::testing::PrintToString(log.Lines());
    const auto copies = CopiesAside();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), bytes);
    EXPECT_EQ(store.GetString("playerData"), "saved after the damage");
    // The other connection's row, which was only in the journal, is carried over as well.
    EXPECT_EQ(store.GetInt("other"), 1);
    int kept = 0;
    for (const auto& [key, value] : saved) kept += store.GetString(key) == value;
    // The rescue must lose no more than reading had already lost: with 5 of the 120 unread,
    // exactly 115 have to be found again.
    EXPECT_EQ(kept, static_cast<int>(saved.size()) - unread);
}

}  // namespace
}  // namespace tk
