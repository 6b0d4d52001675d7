/*
 * Checks loading when a store entry is not the text a record needs. The record then comes back
 * with its defaults, the log names the key, and the old value is kept as text under the key with
 * ".unreadable" added. An empty text counts as an empty record and causes neither.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "../platform/ScratchDirectory.h"
#include "core/SaveManager.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"

namespace tk {
namespace {

// A record entry that is not a text at all: loaded as defaults, but named in the log and kept.
TEST(SaveManagerEntryKind, AnIntegerWhereARecordBelongsIsLoggedAndKept) {
    MemoryPreferenceStore store;
    store.SetInt("playerData", 17);
    LogCapture log;
    const PlayerData player = SaveManager::LoadPlayerData(store);
    EXPECT_EQ(player.level, 1);
    EXPECT_TRUE(log.Contains("\"playerData\": holds an integer")) << ::testing::PrintToString(log.Lines());
    // The number is kept in its text form, so the backup entry is a text whatever the original
    // was.
    EXPECT_EQ(store.GetString("playerData.unreadable"), "17");
}

TEST(SaveManagerEntryKind, ARowOfAKindTheGameNeverWritesIsLoggedAndKept) {
    testing_support::ScratchDirectory scratch;
    const auto file = scratch.Path() / "tollkeeper.db";
    { SqlitePreferenceStore create(file); }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Plain SQL puts in kinds that the store does not write itself: one row carries its value as
    // text, the other as an integer.
    sqlite3_exec(db,
                 "INSERT INTO prefs VALUES ('scene_0', 7, NULL, '{\"money\":12}'), ('scene_1', 9, 44, NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    SqlitePreferenceStore store(file);
    LogCapture log;
    // The text of this row would read as 12, but the kind of the row decides and the record stays
    // at its default.
    EXPECT_EQ(SaveManager::LoadScene(store, 0).money, 0);
    EXPECT_EQ(SaveManager::LoadScene(store, 1).money, 0);
    EXPECT_TRUE(log.Contains("\"scene_0\": is not stored as a text"))
        << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("\"scene_1\": is not stored as a text"));
    EXPECT_EQ(store.GetString("scene_0.unreadable"), "{\"money\":12}");
    EXPECT_EQ(store.GetString("scene_1.unreadable"), "44");
}

TEST(SaveManagerEntryKind, AnEmptyTextIsStillJustAnEmptyRecord) {
    MemoryPreferenceStore store;
    store.SetString("playerData", "");
    LogCapture log;
    EXPECT_EQ(SaveManager::LoadPlayerData(store).level, 1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(store.HasKey("playerData.unreadable"));
}

}  // namespace
}  // namespace tk
