/*
 * Builds a store of 120 entries, overwrites one page of its file, and recreates the folder that a
 * salvage stopped at each of three points would leave. SetUp makes the two references: the damaged
 * bytes, and the entries a full salvage of those bytes gives. Each case then opens the store once
 * and expects the same entries, the one copy already set aside, and a report telling of the
 * earlier stop. A second opening must find nothing left to report.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "ScratchDirectory.h"
#include "StoreFileBytes.h"
#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/SqliteStoreFiles.h"

namespace tk {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The overwritten range is aligned to this size, so it has to match the page size of the store's
// file for the damage to hit exactly one page.
constexpr std::size_t kPageSize = 4096;

// A damaged store, and the start that salvages it stopped at each of its steps (the kill loop of
// the crash-safety test strikes the same steps at random): the next start finishes the salvage, or
// does it again from the damaged original, which is always still in place until the salvage is whole.
class SqlitePreferenceStoreCutShortSalvageTest : public ::testing::Test {
  protected:
    testing_support::ScratchDirectory scratch;
    // Built from scratch, so it must stay declared after it: members are initialised in the order
    // of declaration.
    std::filesystem::path file = scratch.Path() / "tollkeeper.db";
    std::string damaged;
    std::vector<PreferenceEntry> salvaged;  // what a salvage left to finish gives

    void SetUp() override {
        {
            // The transaction ends before the store closes, and both are gone before the file is
            // read below.
            SqlitePreferenceStore store(file);
            StoreTransaction transaction(store);
            for (int i = 0; i < 120; ++i)
                store.SetString("entry_" + std::to_string(1000 + i), std::string(700, 'a' + i % 26));
        }
        damaged = ReadBytes(file);
        // Rounds the middle down to the start of a page: for 100,000 bytes, 50,000 / 4096 is 12,
        // so the page at 49,152 is overwritten.
        damaged.replace(damaged.size() / 2 / kPageSize * kPageSize, kPageSize, kPageSize, '\xff');
        // What the salvage yields, from a copy elsewhere.
        testing_support::ScratchDirectory elsewhere;
        WriteBytes(elsewhere.Path() / "copy.db", damaged);
        LogCapture quiet;
        SqlitePreferenceStore copy(elsewhere.Path() / "copy.db");
        salvaged = copy.Entries();
        ASSERT_FALSE(salvaged.empty());
        // Fewer than 120 proves that the page hit held entries; otherwise the cases would compare
        // against an undamaged store.
        ASSERT_LT(salvaged.size(), 120u);
    }

    // A journal kept with a copy bears the copy's name plus "-wal"; it is skipped so that a pair
    // counts once.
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

TEST_F(SqlitePreferenceStoreCutShortSalvageTest, TheNextStartFinishesTheSalvageOrDoesItAgainAndSaysSo) {
    struct Case {
        const char* name;
        // Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this
        // function, not the loop that calls it.
        std::function<void()> stoppedAt;  // what the stopped start left, the damaged file in place
        const char* said;
    };
    const std::vector<Case> cases = {
        {"after keeping the copy aside",
         [&] {
             std::string error;
             ASSERT_TRUE(KeepDamagedCopy(file, error)) << error;
         },
         "(an earlier start was stopped before it had finished salvaging it)"},
        {"while writing the salvaged store",
         [&] {
             std::string error;
             ASSERT_TRUE(KeepDamagedCopy(file, error)) << error;
             // Three pages, 12,288 bytes, are only the beginning of a file, so this must not be
             // taken for a finished salvage.
             WriteBytes(file.string() + ".salvaging", damaged.substr(0, 3 * kPageSize));
         },
         "(an earlier start was stopped before it had finished salvaging it)"},
        {"once the salvaged store was whole, before it took the damaged one's place",
         [&] {
             std::string error;
             ASSERT_TRUE(KeepDamagedCopy(file, error)) << error;
             const auto whole = scratch.Path() / "whole.db";
             {
                 // Closed before the rename, so that the file moved holds the entries without a
                 // journal beside it.
                 SqlitePreferenceStore store(whole);
                 store.ReplaceAll(salvaged);
             }
             std::filesystem::rename(whole, file.string() + ".salvaged");
         },
         "had been found damaged by a start that was stopped before it could put what it salvaged in its "
         "place; that is done now; the damaged original is kept at "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies left by the previous case would otherwise break the count of one below.
        for (const auto& item : std::filesystem::directory_iterator(scratch.Path()))
            std::filesystem::remove(item);
        WriteBytes(file, damaged);
        c.stoppedAt();
        ASSERT_EQ(ReadBytes(file), damaged);

        LogCapture log;
        std::string error;
        auto store = SqlitePreferenceStore::Open(file, &error);
        ASSERT_NE(store, nullptr) << error;
        const std::string& report = store->DamageReport();
        EXPECT_NE(report.find(c.said), std::string::npos) << report;
        const auto copies = CopiesAside();
        ASSERT_EQ(copies.size(), 1u) << "the copy made before the stop, not a second one";
        EXPECT_NE(report.find(copies[0].string()), std::string::npos) << report;
        EXPECT_EQ(ReadBytes(copies[0]), damaged);
        EXPECT_EQ(store->Entries(), salvaged);
        for (const char* leftover : {".salvaging", ".salvaged", ".salvage-read"})
            EXPECT_FALSE(std::filesystem::exists(file.string() + leftover)) << leftover;

        // Closed first, so the next opening reads what is on disk; a report there would mean the
        // salvage is repeated at each start.
        store.reset();
        SqlitePreferenceStore again(file);
        EXPECT_EQ(again.DamageReport(), "");
        EXPECT_EQ(again.Entries(), salvaged);
    }
}

}  // namespace
}  // namespace tk
