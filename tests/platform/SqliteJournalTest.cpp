#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "ScratchDirectory.h"
#include "StoreFileBytes.h"
#include "platform/SqliteJournal.h"

namespace tk {
namespace {

using testing_support::JournalWriter;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

constexpr std::size_t kPage = 4096;
constexpr std::size_t kFrame = 24 + kPage;

std::map<std::string, std::string> Entries(int save, int count) {
    std::map<std::string, std::string> entries;
    for (int i = 0; i < count; ++i)
        entries["entry_" + std::to_string(1000 + i)] = "save " + std::to_string(save) + std::string(300, 'x');
    return entries;
}

// What SQLite itself reads from a file and its journal (copies of them: reading may change a journal).
std::map<std::string, std::string> Rows(const std::string& file, const std::string& wal) {
    testing_support::ScratchDirectory dir;
    const auto path = dir.Path() / "copy.db";
    WriteBytes(path, file);
    if (!wal.empty()) WriteBytes(path.string() + "-wal", wal);
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, tvalue FROM prefs", -1, &query, nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(query, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}

// A store whose table is in its file and whose saves are all in its journal, as a process killed
// between two checkpoints leaves it.
class SqliteJournalTest : public ::testing::Test {
  protected:
    testing_support::ScratchDirectory scratch;
    std::filesystem::path file = scratch.Path() / "tollkeeper.db";
    std::string main;
    std::string wal;

    void Make(const std::function<void(JournalWriter&)>& saves) {
        {
            JournalWriter writer(file);
            writer.Exec(
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, tvalue "
                "TEXT);"
                "PRAGMA wal_checkpoint(TRUNCATE)");
            saves(writer);
        }
        main = ReadBytes(file);
        wal = ReadBytes(file.string() + "-wal");
    }
    std::map<std::string, std::string> Folded(const std::string& journal) {
        std::string folded = main;
        FoldJournalInto(folded, journal);
        return Rows(folded, "");
    }
};

// What a killed process or SQLite's own reuse of the journal leaves is not damage, and folding it by
// hand reads the same as SQLite does.
TEST_F(SqliteJournalTest, JournalsThatKillsAndReuseLeaveAreSoundAndFoldAsSqliteReadsThem) {
    struct Case {
        const char* name;
        std::function<void(JournalWriter&)> saves;
        std::function<void(std::string&)> change;  // to the journal, after the saves
        int expectedSave;                          // whose entries SQLite reads
    };
    const std::vector<Case> cases = {
        {"two saves",
         [](JournalWriter& w) {
             w.Save(Entries(1, 40));
             w.Save(Entries(2, 40));
         },
         [](std::string&) {}, 2},
        // Killed between writing the last frame's header and its page: the page holds what was there.
        {"the last save's committing frame unfinished",
         [](JournalWriter& w) {
             w.Save(Entries(1, 40));
             w.Save(Entries(2, 40));
         },
         [](std::string& j) { j.replace(j.size() - kPage, kPage, kPage, '\x5a'); }, 1},
        {"killed before the last save's committing frame",
         [](JournalWriter& w) {
             w.Save(Entries(1, 40));
             w.Save(Entries(2, 40));
         },
         [](std::string& j) { j.resize(j.size() - kFrame); }, 1},
        // After a checkpoint SQLite writes the journal again from its start, behind new salts.
        {"an older generation's frames after the journal began again",
         [](JournalWriter& w) {
             w.Save(Entries(1, 80));
             w.Exec("PRAGMA wal_checkpoint(PASSIVE)");
             w.Save(Entries(2, 3));
         },
         [](std::string&) {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file.string() + "-wal");
        std::filesystem::remove(file);
        Make(c.saves);
        c.change(wal);

        const JournalScan scan = ScanJournal(wal);
        EXPECT_TRUE(scan.headerSound);
        EXPECT_EQ(scan.damage, std::nullopt) << *scan.damage;
        EXPECT_TRUE(scan.holdsSaves);
        const auto rows = Rows(main, wal);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.begin()->second.substr(0, 6), "save " + std::to_string(c.expectedSave));
        EXPECT_EQ(Folded(wal), rows);
    }
    EXPECT_EQ(ScanJournal("").damage, std::nullopt);
    EXPECT_EQ(ScanJournal(std::string(20, '\x7f')).damage, std::nullopt);  // not even a header: nothing in it
}

// What SQLite would skip without a word (and empty at its next write) is told, and the saves come
// back by folding: the header is rebuilt from the frames after it, and the chain of checksums goes on
// past a frame that does not read, so the save after the damage still counts.
TEST_F(SqliteJournalTest, DamageSqliteWouldSkipIsToldAndTheSavesFoldBackIn) {
    struct Case {
        const char* name;
        std::size_t offset;  // of the byte turned over
        const char* damage;
    };
    const Case cases[] = {
        {"the header's magic", 0, "its header does not read"},
        {"a salt in the header", 17, "its header does not read"},
        {"the header's checksum", 29, "its header does not read"},
        {"the first frame's checksum", 32 + 17, "frame 1 of"},
        {"a byte of the second frame's page", 32 + kFrame + 24 + 2000, "frame 2 of"},
    };
    Make([](JournalWriter& w) {
        w.Save(Entries(1, 40));
        w.Save(Entries(2, 40));
    });
    const auto saved = Rows(main, wal);
    ASSERT_EQ(saved, Entries(2, 40));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = wal;
        damaged[c.offset] = static_cast<char>(~damaged[c.offset]);
        const JournalScan scan = ScanJournal(damaged);
        ASSERT_TRUE(scan.damage.has_value());
        EXPECT_NE(scan.damage->find(c.damage), std::string::npos) << *scan.damage;
        EXPECT_NE(Rows(main, damaged), saved) << "SQLite itself reads the damaged journal as less";

        // The second save wrote every page again: all of it comes back.
        EXPECT_EQ(Folded(damaged), saved);
    }
}

}  // namespace
}  // namespace tk
