/*
 * Damages a store's file or its journal in ways that SQLite by itself could answer with an empty
 * or older store, and checks that opening it reports the damage and still gives the saves. SetUp
 * leaves two saves of the same keys in the journal, so the values read back tell which save was
 * recovered. The tests change those bytes in memory, write them back and open the store. One test
 * holds the opposite line: a journal whose last frame was merely left unfinished must raise no
 * report.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ScratchDirectory.h"
#include "StoreFileBytes.h"
#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"

namespace tk {
namespace {

using testing_support::FolderBytes;
using testing_support::JournalWriter;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Used both to cut whole pages and to reckon offsets in the journal, so it has to match the page
// size of the store's file.
constexpr std::size_t kPage = 4096;

// The keys are the same for every n and only the values differ, so comparing with Save(2) shows up
// a lost entry as well as one left over from save 1. Forty values of 306 bytes also spread a save
// over several pages.
std::map<std::string, std::string> Save(int n) {
    std::map<std::string, std::string> entries;
    for (int i = 0; i < 40; ++i)
        entries["entry_" + std::to_string(1000 + i)] = "save " + std::to_string(n) + std::string(300, 'x');
    return entries;
}

// An integer becomes a text that Save never produces, so an entry of the wrong type fails the
// comparison instead of throwing.
std::map<std::string, std::string> Texts(const std::vector<PreferenceEntry>& entries) {
    std::map<std::string, std::string> texts;
    for (const auto& entry : entries) {
        const auto* text = std::get_if<std::string>(&entry.value);
        texts[entry.key] = text ? *text : "(an integer)";
    }
    return texts;
}

// A store whose two saves are still in its journal, as a process killed between two of its
// checkpoints leaves it; then damaged where SQLite itself would only see an empty store.
class SqlitePreferenceStoreHiddenDamageTest : public ::testing::Test {
  protected:
    testing_support::ScratchDirectory scratch;
    std::filesystem::path file = scratch.Path() / "tollkeeper.db";
    // SQLite names a database's journal by adding "-wal" to the whole file name, extension
    // included.
    std::filesystem::path wal = file.string() + "-wal";

    void SetUp() override {
        { SqlitePreferenceStore create(file); }
        // Opened only after the store that created the file has closed, and gone before a test
        // reads the two files.
        JournalWriter writer(file);
        writer.Save(Save(1));
        writer.Save(Save(2));
    }

    std::vector<std::filesystem::path> CopiesAside() const {
        std::vector<std::filesystem::path> copies;
        for (const auto& item : std::filesystem::directory_iterator(scratch.Path())) {
            const std::string name = item.path().filename().string();
            if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal"))
                copies.push_back(item.path());
        }
        return copies;
    }
};

TEST_F(SqlitePreferenceStoreHiddenDamageTest,
       DamageSqliteWouldAnswerWithAnEmptyStoreIsSetAsideAndTheSavesKept) {
    struct Case {
        const char* name;
        std::function<void(std::string& file, std::string& journal)> damage;
        const char* why;
    };
    // A journal starts with a header of 32 bytes, then each frame has 24 bytes of its own header
    // and a page. The page of frame 2 therefore starts at 32 + 24 + 4096 + 24 = 4176. SQLite stops
    // at the first frame whose checksum fails, so it would ignore both saves there, though the
    // second lies undamaged further on.
    const std::vector<Case> cases = {
        {"the file emptied", [](std::string& f, std::string&) { f.clear(); },
         "its file is empty, and its journal holds the saves"},
        {"the file cut to one byte", [](std::string& f, std::string&) { f.resize(1); },
         "its file is cut short to 1 byte, and its journal holds the saves"},
        {"the journal's header overwritten", [](std::string&, std::string& j) { j.replace(0, 32, 32, '\0'); },
         "its journal is damaged: its header does not read"},
        {"a page of the first save overwritten",
         [](std::string&, std::string& j) { j.replace(32 + 24 + kPage + 24, kPage, kPage, '\xff'); },
         "its journal is damaged: frame 2 of"},
    };
    const std::string original = ReadBytes(file);
    const std::string originalJournal = ReadBytes(wal);
    // More than 40,960 bytes shows that the saves are still in the journal and that frame 2 exists
    // to be overwritten.
    ASSERT_GT(originalJournal.size(), 10 * kPage);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copies of the previous case too; the pair is then rebuilt from the bytes read
        // above, not by another SetUp.
        for (const auto& item : std::filesystem::directory_iterator(scratch.Path()))
            std::filesystem::remove(item);
        std::string bytes = original;
        std::string journal = originalJournal;
        c.damage(bytes, journal);
        WriteBytes(file, bytes);
        WriteBytes(wal, journal);

        std::string error;
        auto store = SqlitePreferenceStore::Open(file, &error);
        ASSERT_NE(store, nullptr) << error;
        const std::string& report = store->DamageReport();
        // The reason must follow the opening bracket directly, so a report that gives another
        // cause first fails.
        EXPECT_NE(report.find("is damaged (" + std::string(c.why)), std::string::npos) << report;
        EXPECT_NE(report.find("--import-save"), std::string::npos) << report;
        EXPECT_EQ(Texts(store->Entries()), Save(2)) << "the last save, whole";

        // The damaged pair, exactly as found, under the name the report gives.
        const auto copies = CopiesAside();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(report.find(copies[0].string()), std::string::npos) << report;
        EXPECT_EQ(ReadBytes(copies[0]), bytes);
        EXPECT_EQ(ReadBytes(copies[0].string() + "-wal"), journal);
        // The shared beginning of ".salvaging", ".salvaged" and ".salvage-read", so one search
        // covers all three working names.
        for (const auto& [name, content] : FolderBytes(scratch.Path()))
            EXPECT_EQ(name.find(".salvag"), std::string::npos) << name << " left behind";

        store->SetString("playerData", "after the damage");
        // Closing before the next opening makes the checks below read from disk, where the new
        // entry and the salvaged ones must stand together.
        store.reset();
        SqlitePreferenceStore again(file);
        EXPECT_EQ(again.DamageReport(), "");
        EXPECT_EQ(again.GetString("playerData"), "after the damage");
        EXPECT_EQ(again.GetString("entry_1000"), Save(2).at("entry_1000"));
    }
}

// A store in which nothing of the damage would show to SQLite is left as it is.
TEST_F(SqlitePreferenceStoreHiddenDamageTest, AJournalLeftByAKilledSaveIsNoDamage) {
    std::string journal = ReadBytes(wal);
    // The last save's committing frame was being written when the process was killed.
    journal.replace(journal.size() - kPage, kPage, kPage, '\x5a');
    WriteBytes(wal, journal);
    LogCapture log;
    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.DamageReport(), "");
    EXPECT_TRUE(CopiesAside().empty());
    EXPECT_EQ(Texts(store.Entries()), Save(1));
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
}

// Whatever stands in the store's place that is not a database of ours, a first page that does not
// read included, is kept aside and the game starts with what can be read, never refused for good.
TEST_F(SqlitePreferenceStoreHiddenDamageTest, AFileWhoseFirstPageDoesNotReadIsKeptAsideAndTheGameStarts) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        // How many entries must survive, as a number, since a file that was never a store has none
        // to give.
        std::size_t entries;
    };
    // The first 100 bytes are SQLite's file header, and the first page also holds the root of the
    // schema table. The entries lie on other pages, so losing either one must cost none of the 40.
    const std::vector<Case> cases = {
        {"its header overwritten", [](std::string& f) { f.replace(0, 100, 100, '\xff'); }, 40},
        {"its first page overwritten", [](std::string& f) { f.replace(0, kPage, kPage, '\x5a'); }, 40},
        {"a note in its place", [](std::string& f) { f = std::string(5000, 'x'); }, 0},
    };
    {
        // Opening and closing the store moves the journal's content into the file. The cases below
        // put back only the file, so entries still in the journal would be lost with it.
        SqlitePreferenceStore fold(file);  // the saves go into the file
    }
    const std::string original = ReadBytes(file);
    ASSERT_GT(original.size(), 4 * kPage);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& item : std::filesystem::directory_iterator(scratch.Path()))
            std::filesystem::remove(item);
        std::string bytes = original;
        c.damage(bytes);
        WriteBytes(file, bytes);

        std::string error;
        auto store = SqlitePreferenceStore::Open(file, &error);
        ASSERT_NE(store, nullptr) << error;
        const std::string& report = store->DamageReport();
        EXPECT_NE(report.find("its first page does not read"), std::string::npos) << report;
        EXPECT_NE(report.find("--import-save"), std::string::npos) << report;
        const auto copies = CopiesAside();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(report.find(copies[0].string()), std::string::npos) << report;
        EXPECT_EQ(ReadBytes(copies[0]), bytes);
        const auto entries = Texts(store->Entries());
        // The count carries the case with no entries, where the loop over values below has nothing
        // to check.
        EXPECT_EQ(entries.size(), c.entries);
        for (const auto& [key, value] : entries) EXPECT_EQ(value, Save(2).at(key)) << key;
    }
}

}  // namespace
}  // namespace tk
