#include <gtest/gtest.h>

#include <sqlite3.h>

#include <optional>
#include <string>

#include "FaultInjectingVfs.h"
#include "ScratchDirectory.h"
#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"

namespace tk {
namespace {

using testing_support::FaultInjectingVfs;
using Operation = FaultInjectingVfs::Operation;

// One save as the game makes it: several entries in one transaction, each naming the save it belongs to.
void SaveNumber(PreferenceStore& store, int n) {
    StoreTransaction transaction(store);
    store.SetString("scene_0", "{\"money\":" + std::to_string(n) + "," + std::string(300, ' ') + "}");
    store.SetString("playerData", "save " + std::to_string(n) + std::string(5000, '.'));
    store.SetInt("counter", n);
}

// Which save the store holds, or nothing when its entries come from different saves (or are missing).
std::optional<int> WholeSaveIn(const PreferenceStore& store) {
    const int n = store.GetInt("counter");
    if (store.GetString("scene_0") != "{\"money\":" + std::to_string(n) + "," + std::string(300, ' ') + "}")
        return std::nullopt;
    if (store.GetString("playerData") != "save " + std::to_string(n) + std::string(5000, '.'))
        return std::nullopt;
    return n;
}

class SqlitePreferenceStoreFaultTest : public ::testing::Test {
  protected:
    testing_support::ScratchDirectory scratch;
    std::filesystem::path file = scratch.Path() / "tollkeeper.db";
    FaultInjectingVfs vfs;
};

TEST_F(SqlitePreferenceStoreFaultTest, AFullDiskFailsSavesOnceLoggedThenSavesWorkAgainWhenFreed) {
    LogCapture log;
    SqlitePreferenceStore store(file);
    SaveNumber(store, 1);
    ASSERT_EQ(store.WriteProblem(), "");

    vfs.FailNth(Operation::Write, 1, /*failAllAfter=*/true);
    for (int n = 2; n <= 51; ++n) {
        SaveNumber(store, n);
        EXPECT_NE(store.WriteProblem().find("the disk is full"), std::string::npos) << store.WriteProblem();
        EXPECT_NE(store.WriteProblem().find("free)"), std::string::npos) << store.WriteProblem();
    }
    EXPECT_EQ(WholeSaveIn(store), 1);   // every failed save was undone whole
    EXPECT_LE(log.Lines().size(), 3u);  // one line per distinct failure, not one per save

    vfs.Heal();
    SaveNumber(store, 52);
    EXPECT_EQ(store.WriteProblem(), "");
    EXPECT_TRUE(log.Contains("more times")) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("works again")) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(WholeSaveIn(store), 52);

    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(WholeSaveIn(reopened), 52);
}

TEST_F(SqlitePreferenceStoreFaultTest, AFailedWriteOutsideASaveIsReportedAndClearedByTheNextOne) {
    LogCapture log;
    SqlitePreferenceStore store(file);
    vfs.FailNth(Operation::Write, 1);
    store.SetString("a", std::string(10000, 'x'));
    EXPECT_NE(store.WriteProblem().find("cannot save a text"), std::string::npos) << store.WriteProblem();
    store.SetString("a", "y");
    EXPECT_EQ(store.WriteProblem(), "");
    EXPECT_EQ(store.GetString("a"), "y");
}

// Every read, write and sync of a run of saves made to fail in turn: each time the failure is told,
// the store goes on, the next save lands, and what is on disk is always one whole save.
TEST_F(SqlitePreferenceStoreFaultTest, AFaultAtAnyOperationOfASaveNeverLeavesAMixedOrLostSave) {
    constexpr int kSaves = 5;
    // The number of saves that said they failed, or -1 when the store did not open.
    const auto runSaves = [&](const std::filesystem::path& path, std::optional<int>& lastReported) {
        SqlitePreferenceStore store(path);
        if (!store.IsOpen()) return -1;
        int failed = 0;
        for (int n = 1; n <= kSaves; ++n) {
            SaveNumber(store, n);
            if (store.WriteProblem().empty()) {
                lastReported = n;
            } else {
                ++failed;
            }
        }
        return failed;
    };

    for (const Operation operation : {Operation::Write, Operation::Sync, Operation::Read}) {
        // How many operations of this kind the whole run makes, faults aside.
        int64_t total = 0;
        {
            testing_support::ScratchDirectory dry;
            std::optional<int> ignored;
            const int64_t before = vfs.Count(operation);
            {
                SqlitePreferenceStore seed(dry.Path() / "s.db");
                SaveNumber(seed, 0);
            }
            const int64_t afterSeed = vfs.Count(operation);
            runSaves(dry.Path() / "s.db", ignored);
            total = vfs.Count(operation) - afterSeed;
            ASSERT_GT(afterSeed - before, 0);
        }
        ASSERT_GT(total, 0);

        for (int64_t nth = 1; nth <= total; ++nth) {
            SCOPED_TRACE(::testing::Message() << "operation " << static_cast<int>(operation) << ", fault at "
                                              << nth << " of " << total);
            testing_support::ScratchDirectory dir;
            const auto path = dir.Path() / "tollkeeper.db";
            {
                SqlitePreferenceStore seed(path);
                SaveNumber(seed, 0);
            }
            LogCapture log;
            std::optional<int> lastReported = 0;
            const int64_t injectedBefore = vfs.FailuresInjected();
            vfs.FailNth(operation, nth);
            const int failedSaves = runSaves(path, lastReported);
            vfs.Heal();
            const bool injected = vfs.FailuresInjected() > injectedBefore;
            if (injected) {
                EXPECT_FALSE(log.Lines().empty()) << "a fault went unreported";
            }

            SqlitePreferenceStore after(path);
            ASSERT_TRUE(after.IsOpen());
            const std::optional<int> held = WholeSaveIn(after);
            ASSERT_TRUE(held.has_value()) << "a mixed or lost save";
            // Never older than what was reported saved; newer only if a save said to have failed did land.
            EXPECT_GE(*held, *lastReported);
            // The store goes on: a save after the fault lands whole.
            SaveNumber(after, 99);
            EXPECT_EQ(after.WriteProblem(), "");
            EXPECT_EQ(WholeSaveIn(after), 99);
            // One fault costs at most the one save it struck: the store recovers for the next.
            EXPECT_LE(failedSaves, 1);
        }
    }
}

}  // namespace
}  // namespace tk
