/*
 * Checks a key-value store kept in an SQLite file by writing through it and then reading the file
 * back, through a fresh store or through a raw connection that knows nothing of the store's own
 * state. The inner braces in the tests are part of the check: they end the first store, so what is
 * read afterwards can only come from disk. Other tests leave a transaction open, end the process,
 * make an insert fail or put something foreign at the path, and then look at what the file, the
 * log and the error text hold.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>

#include "ScratchDirectory.h"
#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"

namespace tk {
namespace {

// A second, raw connection to the same file: what another process, or the next start of the game, would see.
class RawDatabase {
  public:
    // Something missing at this path is created by the first write, which is how the refusal cases
    // below build their foreign databases.
    explicit RawDatabase(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
    // sqlite3_close refuses a connection that still has statements, so Text must finalize its own
    // before it returns.
    ~RawDatabase() { sqlite3_close(db_); }
    // A copy would close the same handle twice.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Gives the first column of the first row. "(no row)" stands for an empty result as well as
    // for SQL that does not compile, while a stored NULL reads as "(null)".
    std::string Text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result = "(no row)";
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            // The text belongs to the statement and is gone after sqlite3_finalize, so it is
            // copied into the string first.
            result = text ? reinterpret_cast<const char*>(text) : "(null)";
        }
        // Finalizing a null statement does nothing, so a failed prepare can take this path too.
        sqlite3_finalize(statement);
        return result;
    }

  private:
    sqlite3* db_ = nullptr;
};

class SqlitePreferenceStoreTest : public ::testing::Test {
  protected:
    testing_support::ScratchDirectory scratch;
    // Built from `scratch`, so it has to stay declared after it.
    std::filesystem::path file = scratch.Path() / "saves" / "deeper" / "prefs.db";

    // Every name in `folder` with its size: what opening a file may have added or changed beside it.
    static std::map<std::string, std::uintmax_t> FolderListing(const std::filesystem::path& folder) {
        std::map<std::string, std::uintmax_t> listing;
        for (const auto& item : std::filesystem::directory_iterator(folder)) {
            // The error code keeps an odd entry from throwing. The check follows links, so a link
            // to /dev/null is no regular file and is listed with size 0.
            std::error_code ec;
            listing[item.path().filename().string()] = item.is_regular_file(ec) ? item.file_size(ec) : 0;
        }
        return listing;
    }
};

TEST_F(SqlitePreferenceStoreTest, ValuesAndKindsSurviveReopening) {
    {
        SqlitePreferenceStore store(file);  // its folders do not exist yet
        ASSERT_TRUE(store.IsOpen()) << store.OpenError();
        store.SetString("scene_0", R"({"money":1e+21})");
        store.SetInt("mapSeen1", 1);
        // The same key is written first as a number and then as text: the later write decides the
        // kind as well as the value.
        store.SetInt("number as text", 5);
        store.SetString("number as text", "5");
    }
    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetString("scene_0"), R"({"money":1e+21})");
    EXPECT_EQ(reopened.GetInt("mapSeen1"), 1);
    // Neither the old number 5 nor the text "5" turned into one: asking for the wrong kind gives
    // the default.
    EXPECT_EQ(reopened.GetInt("number as text"), 0);
    EXPECT_EQ(reopened.GetString("number as text"), "5");
    // WAL mode is recorded in the database file, so a connection that never asked for it still
    // reports it.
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
    // Under WAL this connection can read while the store has a save open, and it sees the last
    // committed state.
    RawDatabase other(file);

    store.BeginTransaction();
    store.SetString("playerData", "new");
    store.BeginTransaction();
    store.SetString("scene_0", "new");
    // Ends only the inner level. If it committed for real, a reader could see scene_0 without the
    // rest of the outer save.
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
        store.BeginTransaction();
        // There is no commit after this: the destructor at the closing brace has to do it. The
        // next test shows the opposite, a process that ends without destructors.
        store.SetString("playerData", "written at quit");
    }
    EXPECT_EQ(SqlitePreferenceStore(file).GetString("playerData"), "written at quit");
}

// The process dies half-way through its second save: the first save is all there, none of the second.
TEST_F(SqlitePreferenceStoreTest, AKilledSaveLeavesThePreviousSaveIntact) {
    {
        // Closed again before the fork, because an SQLite connection must not be carried into a
        // child process.
        SqlitePreferenceStore store(file);
        store.SetString("playerData", "before the game started");
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Never destroyed: a killed process runs no destructors and closes nothing.
        auto* store = new SqlitePreferenceStore(file);
        {
            // The guard commits at the end of its scope, so the first save is complete before the
            // second one begins.
            StoreTransaction save(*store);
            store->SetString("playerData", "first save");
            store->SetString("scene_0", "first save");
        }
        store->BeginTransaction();
        store->SetString("playerData", "second save");
        store->SetString("scene_0", "second save");
        store->SetString("scene_1", "second save");
        // _exit skips destructors and exit handlers, so nothing can commit the open save. Status 0
        // also proves that the second save had really been written inside its transaction, so its
        // absence later is due to the rollback.
        _exit(store->GetString("scene_1") == "second save" ? 0 : 1);
    }
    int status = 0;
    // Once the child is reaped its file locks are gone too, so the parent opens the file as the
    // next start would.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    SqlitePreferenceStore store(file);
    // The whole list is compared, so a left-over scene_1 would fail the test as surely as a wrong
    // value.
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

    SqlitePreferenceStore store(file);
    LogCapture log;
    // The refused entry stands between two good ones. Undoing the replacement means removing
    // whatever was already inserted and bringing back the old rows.
    store.ReplaceAll({{"a", std::string("new")}, {"poison", int64_t{1}}, {"z", std::string("new")}});

    EXPECT_EQ(store.Entries(),
              (std::vector<PreferenceEntry>{{"mapSeen0", int64_t{1}}, {"playerData", std::string("old")}}));
    EXPECT_TRUE(log.Contains("poisoned entry")) << (log.Lines().empty() ? "" : log.Lines()[0]);
    // A transaction left open or broken by the failure would show up in this ordinary write.
    store.SetString("after", "still usable");
    EXPECT_EQ(store.GetString("after"), "still usable");
}

// What is not a store of this game is refused whole, and left exactly as it was.
TEST_F(SqlitePreferenceStoreTest, RefusesFilesThatAreNotItsDatabase) {
    // `prepare` puts the foreign thing at the path, and `expected` is a piece of the error that
    // has to name it.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> prepare;
        const char* expected;
    };
    const auto linkTo = [](const char* target) {
        return [target](const std::filesystem::path& p) {
            std::filesystem::create_directories(p.parent_path());
            std::filesystem::create_symlink(target, p);
        };
    };
    const std::vector<Case> cases = {
        {"folder", [](const auto& p) { std::filesystem::create_directories(p); }, "folder"},
        {"other table layout",
         [](const auto& p) {
             std::filesystem::create_directories(p.parent_path());
             // The table has the expected name but other columns, so checking for the name alone
             // would not be enough.
             RawDatabase(p).Exec("CREATE TABLE prefs(name TEXT, value TEXT)");
         },
         "unexpected table layout"},
        {"another program's database",
         [](const auto& p) {
             std::filesystem::create_directories(p.parent_path());
             RawDatabase(p).Exec("CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES ('Ann')");
         },
         "some other program (it holds contacts and no saved game)"},
        // SQLite would make its journals beside where the link leads: in /dev.
        {"link to /dev/null", linkTo("/dev/null"), "it is a character device (a link to /dev/null)"},
        {"link to /dev/full", linkTo("/dev/full"), "it is a character device (a link to /dev/full)"},
        {"link to /dev/zero", linkTo("/dev/zero"), "it is a character device (a link to /dev/zero)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is also its folder, which keeps the cases apart and lets the last check
        // find the contacts database again.
        const auto path = scratch.Path() / c.name / "prefs.db";
        c.prepare(path);
        // Taken after `prepare` and before Open, so a new journal or a changed file size is down
        // to Open alone.
        const auto before = FolderListing(path.parent_path());

        std::string error;
        EXPECT_EQ(SqlitePreferenceStore::Open(path, &error), nullptr);
        // The message has to stand on its own: it names the path, gives the reason and fits on one
        // line.
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(FolderListing(path.parent_path()), before);
    }
    for (const char* device : {"/dev/null", "/dev/full", "/dev/zero"}) {
        for (const char* journal : {"-journal", "-wal", "-shm"})
            EXPECT_FALSE(std::filesystem::exists(std::string(device) + journal)) << device << journal;
    }
    // The listing compares only names and sizes, so the row itself is read back as well.
    EXPECT_EQ(RawDatabase(scratch.Path() / "another program's database" / "prefs.db")
                  .Text("SELECT name FROM contacts"),
              "Ann");
}

TEST_F(SqlitePreferenceStoreTest, AStoreThatDidNotOpenIsEmptyAndSaysSoOnce) {
    // A folder at the file's own path makes the opening fail.
    std::filesystem::create_directories(file);
    LogCapture log;
    SqlitePreferenceStore store(file);

    EXPECT_FALSE(store.IsOpen());
    store.SetString("playerData", "lost");
    store.SetInt("mapSeen0", 1);
    store.BeginTransaction();
    store.ReplaceAll({{"a", int64_t{1}}});
    store.CommitTransaction();
    EXPECT_FALSE(store.HasKey("playerData"));
    EXPECT_EQ(store.GetInt("mapSeen0"), 0);
    EXPECT_TRUE(store.Entries().empty());

    // The five calls that change nothing share a single line in the log instead of adding one
    // each.
    ASSERT_EQ(log.Lines().size(), 2u);  // why it did not open, then that saves go nowhere
    EXPECT_NE(log.Lines()[0].find("it is a folder"), std::string::npos);
    EXPECT_NE(log.Lines()[1].find("not open"), std::string::npos);
}

// The game never writes a NULL: a row holding one would load as a fresh record without a word.
TEST_F(SqlitePreferenceStoreTest, ARowWithoutAValueIsToldAndMarkedOnce) {
    { SqlitePreferenceStore create(file); }
    // scene_1 holds its text and is the healthy row among the four. The others have NULL in both
    // value columns, and `odd` has a kind unlike the rest as well.
    ASSERT_TRUE(RawDatabase(file).Exec(
        "INSERT INTO prefs VALUES ('scene_0', 1, NULL, NULL), ('mapSeen1', 0, NULL, NULL), "
        "('scene_1', 1, NULL, '{}'), ('odd', 7, NULL, NULL)"));
    // The first start finds the rows and marks them. The second finds the same rows with their
    // marks already there and must give the same report without adding more.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        LogCapture log;
        SqlitePreferenceStore store(file);
        const std::string& report = store.DamageReport();
        EXPECT_NE(report.find("holds entries without a value (mapSeen1, odd, scene_0)"), std::string::npos)
            << report;
        EXPECT_NE(report.find("marked under mapSeen1.unreadable, odd.unreadable, scene_0.unreadable"),
                  std::string::npos)
            << report;
        EXPECT_TRUE(log.Contains(report));
        EXPECT_EQ(store.GetString("scene_0"), "");
        EXPECT_TRUE(store.HasKey("scene_0.unreadable"));
        // Not marked again at the next start: the row stays until a save writes over it.
        EXPECT_FALSE(store.HasKey("scene_0.unreadable-2"));
        EXPECT_FALSE(store.HasKey("scene_1.unreadable"));
    }
    LogCapture quiet;
    {
        SqlitePreferenceStore store(file);
        store.SetString("scene_0", "{}");
        store.SetInt("mapSeen1", 1);
        // A stored 0 is a value, unlike a NULL, so it is enough to mend this row.
        store.SetInt("odd", 0);
    }
    // The report goes by the rows themselves, so it is empty once all three hold a value.
    EXPECT_EQ(SqlitePreferenceStore(file).DamageReport(), "");
}

TEST_F(SqlitePreferenceStoreTest, OpenHandsBackAWorkingStore) {
    // Filled beforehand, so that a successful Open that writes to or clears the string is noticed.
    std::string error = "untouched";
    auto store = SqlitePreferenceStore::Open(file, &error);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(error, "untouched");
    store->SetInt("x", 3);
    EXPECT_EQ(store->GetInt("x"), 3);
}

}  // namespace
}  // namespace tk
