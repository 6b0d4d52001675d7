/*
 * Checks that preferences written to an SQLite file come back after reopening, nested
 * transactions, a killed process and a failed replacement, and that files of another kind are
 * refused. The fixture gives a test a path in a scratch directory. Several tests write through one
 * store, let its scope close it, and then read through a second store. Others read through a raw
 * SQLite connection, which sees committed data alone and so tells a finished save from one in
 * progress. Where a failure is logged instead of returned, the log is captured and searched.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "ScratchDirectory.h"
#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"

namespace tk {
namespace {

// A second, raw connection to the same file: what another process, or the next start of the game, would see.
class RawDatabase {
  public:
    // SQLite can create a missing file but not a missing folder, so a caller that starts from
    // nothing has to make the folders first.
    explicit RawDatabase(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Gives the first column of the first row. "(no row)" stands for an empty result and also for
    // a statement that does not compile, such as one naming a missing table; "(null)" is a row
    // that holds SQL NULL.
    std::string Text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result = "(no row)";
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            // The text belongs to the statement, so it is copied before the statement is
            // finalized.
            result = text ? reinterpret_cast<const char*>(text) : "(null)";
        }
        // Finalizing a null statement does nothing, which covers a failed prepare.
        sqlite3_finalize(statement);
        return result;
    }

  private:
    sqlite3* db_ = nullptr;
};

class SqlitePreferenceStoreTest : public ::testing::Test {
  protected:
    testing_support::ScratchDirectory scratch;
    // Built from scratch, so it has to be declared after it: members are initialised in the order
    // of declaration.
    std::filesystem::path file = scratch.Path() / "saves" / "deeper" / "prefs.db";

    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before a store opens it.
    void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

TEST_F(SqlitePreferenceStoreTest, ValuesAndKindsSurviveReopening) {
    {
        SqlitePreferenceStore store(file);  // its folders do not exist yet
        ASSERT_TRUE(store.IsOpen()) << store.OpenError();
        store.SetString("scene_0", R"({"money":1e+21})");
        store.SetInt("mapSeen1", 1);
        // One key written first as a number and then as text: the later write replaces the kind
        // along with the value, so GetInt below falls back to 0 and does not find 5.
        store.SetInt("number as text", 5);
        store.SetString("number as text", "5");
    }
    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetString("scene_0"), R"({"money":1e+21})");
    EXPECT_EQ(reopened.GetInt("mapSeen1"), 1);
    EXPECT_EQ(reopened.GetInt("number as text"), 0);
    EXPECT_EQ(reopened.GetString("number as text"), "5");
    // SQLite records WAL mode in the file itself, so a fresh connection reports it. In this mode a
    // reader can go on reading while a writer has a transaction open.
    EXPECT_EQ(RawDatabase(file).Text("PRAGMA journal_mode"), "wal");
}

TEST_F(SqlitePreferenceStoreTest, DeleteAllIsKeptAfterReopening) {
    {
        SqlitePreferenceStore store(file);
        store.SetString("playerData", "{}");
        store.DeleteAll();
    }
    EXPECT_TRUE(SqlitePreferenceStore(file).Entries().empty());
}

TEST_F(SqlitePreferenceStoreTest, OnlyTheOutermostCommitMakesASaveVisible) {
    SqlitePreferenceStore store(file);
    store.SetString("playerData", "old");
    // Opened after "old" was written outside a transaction, so that value is already committed.
    RawDatabase other(file);

    store.BeginTransaction();
    store.SetString("playerData", "new");
    store.BeginTransaction();
    store.SetString("scene_0", "new");
    // Closes the inner level alone. The raw connection must still read "old" and find no scene_0;
    // the second commit makes both writes visible together.
    store.CommitTransaction();
    EXPECT_EQ(other.Text("SELECT tvalue FROM prefs WHERE key = 'playerData'"), "old");
    EXPECT_EQ(other.Text("SELECT tvalue FROM prefs WHERE key = 'scene_0'"), "(no row)");

    store.CommitTransaction();
    EXPECT_EQ(other.Text("SELECT tvalue FROM prefs WHERE key = 'playerData'"), "new");
    EXPECT_EQ(other.Text("SELECT tvalue FROM prefs WHERE key = 'scene_0'"), "new");
}

TEST_F(SqlitePreferenceStoreTest, ACleanShutdownCommitsAnOpenSave) {
    {
        SqlitePreferenceStore store(file);
        // No commit follows: the store's destructor at the end of the scope has to do it.
        store.BeginTransaction();
        store.SetString("playerData", "written at quit");
    }
    EXPECT_EQ(SqlitePreferenceStore(file).GetString("playerData"), "written at quit");
}

// The process dies half-way through its second save: the first save is all there, none of the second.
TEST_F(SqlitePreferenceStoreTest, AKilledSaveLeavesThePreviousSaveIntact) {
    {
        // Closed before the fork, because an SQLite connection must not be carried into a child
        // process.
        SqlitePreferenceStore store(file);
        store.SetString("playerData", "before the game started");
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Never destroyed: a killed process runs no destructors and closes nothing.
        auto* store = new SqlitePreferenceStore(file);
        {
            // Leaving this scope commits the first save.
            StoreTransaction save(*store);
            store->SetString("playerData", "first save");
            store->SetString("scene_0", "first save");
        }
        store->BeginTransaction();
        store->SetString("playerData", "second save");
        store->SetString("scene_0", "second save");
        store->SetString("scene_1", "second save");
        // _exit also keeps the child from running the test program's own exit handlers. Its status
        // tells the parent that the second save was really under way: 0 means the child could read
        // back its uncommitted scene_1.
        _exit(store->GetString("scene_1") == "second save" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Opening the file again drops the unfinished transaction: both keys hold the first save and
    // scene_1 does not exist.
    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.Entries(), (std::vector<PreferenceEntry>{{"playerData", std::string("first save")},
                                                             {"scene_0", std::string("first save")}}));
}

TEST_F(SqlitePreferenceStoreTest, AFailingReplaceAllChangesNothing) {
    {
        SqlitePreferenceStore store(file);
        store.SetString("playerData", "old");
        store.SetInt("mapSeen0", 1);
    }
    // A store that refuses one of the new entries half-way through the replacement.
    ASSERT_TRUE(
        RawDatabase(file).Exec("CREATE TRIGGER refuse_poison BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                               "BEGIN SELECT RAISE(ABORT, 'poisoned entry'); END;"));

    // The trigger is part of the database file, so this new connection is bound by it too.
    SqlitePreferenceStore store(file);
    LogCapture log;
    // The refused entry stands between two good ones. Undoing the replacement means both removing
    // what was already inserted and bringing back what was there before.
    store.ReplaceAll({{"a", std::string("new")}, {"poison", int64_t{1}}, {"z", std::string("new")}});

    // Entries are expected in key order: mapSeen0 was written second but comes first.
    EXPECT_EQ(store.Entries(),
              (std::vector<PreferenceEntry>{{"mapSeen0", int64_t{1}}, {"playerData", std::string("old")}}));
    EXPECT_TRUE(log.Contains("poisoned entry")) << (log.Lines().empty() ? "" : log.Lines()[0]);
    store.SetString("after", "still usable");
    EXPECT_EQ(store.GetString("after"), "still usable");
}

TEST_F(SqlitePreferenceStoreTest, RefusesFilesThatAreNotItsDatabase) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> prepare;
        const char* expected;
    };
    // The first two are no SQLite files at all. The third is a valid database whose prefs table
    // has the right name but lacks the key and tvalue columns.
    const std::vector<Case> cases = {
        {"text file", [&](const auto& p) { WriteFile(p, std::string(4096, 'x')); }, "not a database"},
        {"folder", [](const auto& p) { std::filesystem::create_directories(p); }, "folder"},
        {"other table layout",
         [](const auto& p) {
             std::filesystem::create_directories(p.parent_path());
             RawDatabase(p).Exec("CREATE TABLE prefs(name TEXT, value TEXT)");
         },
         "unexpected table layout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, so that what one prepares cannot affect the next.
        const auto path = scratch.Path() / c.name / "prefs.db";
        c.prepare(path);

        std::string error;
        EXPECT_EQ(SqlitePreferenceStore::Open(path, &error), nullptr);
        // The message has to name the file as well as the reason.
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(SqlitePreferenceStoreTest, AStoreThatDidNotOpenIsEmptyAndSaysSoOnce) {
    WriteFile(file, "this is a note, not a save");
    // Capturing starts before the store is built, since the first expected line comes from its
    // constructor.
    LogCapture log;
    SqlitePreferenceStore store(file);

    EXPECT_FALSE(store.IsOpen());
    // Unlike Open, which returns null, the constructor leaves an object that can still be called.
    // Writes to it are dropped, and of all these calls just one adds a line to the log.
    store.SetString("playerData", "lost");
    store.SetInt("mapSeen0", 1);
    store.BeginTransaction();
    store.ReplaceAll({{"a", int64_t{1}}});
    store.CommitTransaction();
    EXPECT_FALSE(store.HasKey("playerData"));
    EXPECT_EQ(store.GetInt("mapSeen0"), 0);
    EXPECT_TRUE(store.Entries().empty());

    ASSERT_EQ(log.Lines().size(), 2u);  // why it did not open, then that saves go nowhere
    EXPECT_NE(log.Lines()[0].find("not a database"), std::string::npos);
    EXPECT_NE(log.Lines()[1].find("not open"), std::string::npos);
}

TEST_F(SqlitePreferenceStoreTest, OpenHandsBackAWorkingStore) {
    std::string error = "untouched";
    auto store = SqlitePreferenceStore::Open(file, &error);
    ASSERT_NE(store, nullptr);
    // Success leaves the caller's error string as it was.
    EXPECT_EQ(error, "untouched");
    store->SetInt("x", 3);
    EXPECT_EQ(store->GetInt("x"), 3);
}

}  // namespace
}  // namespace tk
