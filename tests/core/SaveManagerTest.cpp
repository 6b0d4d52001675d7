/*
 * Saves and loads game records through an in-memory store. A record goes under one key as compact
 * JSON; on loading, whatever the text does not give takes a default value, so an empty, partial or
 * damaged entry still yields a usable record. Damage is also reported in the log, and the original
 * text is copied to a second key.
 */
#include <gtest/gtest.h>

#include "core/SaveManager.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"

namespace tk {
namespace {

class SaveManagerTest : public ::testing::Test {
  protected:
    MemoryPreferenceStore store;
};

TEST_F(SaveManagerTest, AnEmptyStoreGivesDefaultRecords) {
    const SceneData scene = SaveManager::LoadScene(store, 0);
    EXPECT_EQ(scene.unlockedLaneCount, 1);
    EXPECT_EQ(scene.money, 0);
    EXPECT_FALSE(scene.isUnlocked);
    EXPECT_EQ(scene.lastOnline, "");
    const PlayerData player = SaveManager::LoadPlayerData(store);
    EXPECT_EQ(player.level, 1);
    EXPECT_EQ(player.currentXP, 0);
    EXPECT_EQ(player.requiredXP, 0);
    EXPECT_FALSE(store.HasKey("scene_0"));  // loading writes nothing
}

TEST_F(SaveManagerTest, RecordsAreStoredUnderTheirKeysInTheExactForm) {
    SceneData scene;
    scene.money = 1e21;
    scene.lastOnline = "0";
    scene.carSpeedLevel = 4;
    // The 10 picks the key; the record's own sceneNumber stays 0 and is written as it is.
    SaveManager::SaveScenes(store, scene, 10);
    // The whole text is pinned: member order, no spaces, defaults written out and 1e21 as 1e+21.
    EXPECT_EQ(store.GetString("scene_10"),
              "{\"money\":1e+21,\"isUnlocked\":false,\"carSpeedLevel\":4,\"carSpawnRateLevel\":0,"
              "\"tollSpeedLevel\":0,\"moneyLevel\":0,\"unlockedLaneCount\":1,\"lastOnline\":\"0\","
              "\"sceneNumber\":0,\"cityGrowthLevel\":0,\"cityBuildingsLevel\":0,\"shipLevel\":0,"
              "\"paidUntil\":\"\"}");
    const SceneData back = SaveManager::LoadScene(store, 10);
    EXPECT_EQ(back.money, 1e21);
    EXPECT_EQ(back.lastOnline, "0");
    EXPECT_EQ(back.carSpeedLevel, 4);

    // Both fractions have an exact binary form, so the text can show them without rounding.
    PlayerData player{7, 12.5, 14757.888671875};
    SaveManager::SavePlayerData(store, player);
    EXPECT_EQ(store.GetString("playerData"),
              "{\"level\":7,\"currentXP\":12.5,\"requiredXP\":14757.888671875}");
}

TEST_F(SaveManagerTest, AMissingMemberKeepsItsDefaultAndUnknownMembersAreIgnored) {
    store.SetString("scene_1", "{\"money\":5,\"unlockedLaneCount\":3,\"futureThing\":true}");
    const SceneData scene = SaveManager::LoadScene(store, 1);
    EXPECT_EQ(scene.money, 5);
    EXPECT_EQ(scene.unlockedLaneCount, 3);
    EXPECT_EQ(scene.shipLevel, 0);
    // Gaps and extra members do not count as damage, so no backup copy is made.
    EXPECT_FALSE(store.HasKey("scene_1.unreadable"));
}

struct DamagedCase {
    const char* text;
    double money;  // what the record reads afterwards
    int32_t lanes;
};

class DamagedEntryTest : public SaveManagerTest, public ::testing::WithParamInterface<DamagedCase> {};

// Damaged text never crashes and never silently disappears: what can be read is kept, the rest
// takes its default, the key is named in the log and the text is kept under a backup key.
TEST_P(DamagedEntryTest, LoadsSafelyNamesTheKeyAndKeepsTheText) {
    store.SetString("scene_0", GetParam().text);
    LogCapture log;
    const SceneData scene = SaveManager::LoadScene(store, 0);
    EXPECT_EQ(scene.money, GetParam().money);
    EXPECT_EQ(scene.unlockedLaneCount, GetParam().lanes);
    EXPECT_TRUE(log.Contains("scene_0"));
    EXPECT_EQ(store.GetString("scene_0.unreadable"), GetParam().text);
}

// Text that is not an object gives the defaults, 0 and 1. A member with a wrong value loses only
// itself: 1e300 does not fit and 3.5 is not cut to 3, so the lanes fall back to 1 while money
// stays 12, and a money of "lots" leaves the lanes at 2. The deep nesting costs the whole record:
// money reads 0 despite its plain 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedEntryTest,
    ::testing::Values(
        DamagedCase{"not json at all", 0, 1}, DamagedCase{"[1,2,3]", 0, 1},
        DamagedCase{"{\"money\":12,\"unlockedLaneCount\":1e300}", 12, 1},
        DamagedCase{"{\"money\":12,\"unlockedLaneCount\":3.5}", 12, 1},
        DamagedCase{"{\"money\":\"lots\",\"unlockedLaneCount\":2}", 0, 2},
        DamagedCase{"{\"money\":3,\"unlockedLaneCount\":[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]}", 0,
                    1}));

}  // namespace
}  // namespace tk
