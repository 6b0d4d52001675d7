#include "scenario/GameFixture.h"

#include "core/SaveManager.h"
#include "platform/Log.h"

namespace tk::testing {
namespace {

using SavingScenarioTest = GameFixture;

TEST_F(SavingScenarioTest, PauseAndQuitSaveEveryRecordAndResumeSavesNothing) {
    Start();
    Run(30);
    EXPECT_FALSE(store.HasKey("scene_0"));
    game->Pause(true);
    for (const char* key : {"scene_0", "scene_1", "scene_2", "playerData"})
        EXPECT_TRUE(store.HasKey(key)) << key;
    // Only the maps shown in this run get a time; the others stay unrecorded.
    EXPECT_EQ(Map(0).lastOnline, "05/01/2026 12:00:30");
    EXPECT_EQ(Map(1).lastOnline, "");

    store.DeleteAll();
    game->Pause(false);
    EXPECT_TRUE(store.Entries().empty());

    Run(10);
    game->Pause(true);  // the resume paid the paused time and unstamped the map: this pause stamps anew
    EXPECT_EQ(Map(0).lastOnline, "05/01/2026 12:00:40");
    store.DeleteAll();
    game->Quit();
    EXPECT_EQ(store.GetString("playerData").substr(0, 9), "{\"level\":");
    EXPECT_TRUE(store.HasKey("scene_2"));
}

TEST_F(SavingScenarioTest, TheGameAlwaysOpensOnMapZeroAndLoadsEveryMap) {
    store.SetString("scene_0", "{\"money\":50}");
    Start();
    game->gameManager().SwitchScene(2);
    Run(1);
    game->Quit();
    Start();
    EXPECT_EQ(game->gameManager().ShownScene(), 0);
    EXPECT_EQ(Map(1).sceneNumber, 1);
    EXPECT_EQ(Map(2).sceneNumber, 2);
    EXPECT_TRUE(Map(2).isUnlocked);
}

TEST_F(SavingScenarioTest, ResetWipesTheStoreAndTheFollowingQuitSavesNothing) {
    Start();
    Run(5);
    game->Pause(true);
    ASSERT_FALSE(store.Entries().empty());
    game->gameManager().ResetGame();
    EXPECT_TRUE(game->QuitRequested());
    game->Quit();
    EXPECT_TRUE(store.Entries().empty());
    Start();
    EXPECT_EQ(Map(0).money, 0);
}

TEST_F(SavingScenarioTest, OfflineGainsAreOfferedAtStartUpAndPaidSilentlyOnReturning) {
    // Map 0 was left an hour ago with 2 lanes; one car pays 10 and the spawn value is 8 s.
    store.SetString("scene_0",
                    "{\"money\":0,\"unlockedLaneCount\":2,\"lastOnline\":\"05/01/2026 11:00:00\"}");
    LogCapture log;
    Start();
    Run(0.5);
    ASSERT_TRUE(Shown("popUp"));
    EXPECT_EQ(TextOf("amountText"), "1.8K");  // 10 × 2 × 3600 ÷ 8 ÷ 5
    EXPECT_EQ(TextOf("offlineAmountText"), "01:00:00");
    EXPECT_TRUE(log.Contains("LO:05/01/2026 11:00:00"));
    EXPECT_EQ(Map(0).lastOnline, "0");

    EXPECT_TRUE(Press("offlineCollectButton"));
    EXPECT_FALSE(Shown("popUp"));
    EXPECT_DOUBLE_EQ(Map(0).money, 1800);
    EXPECT_DOUBLE_EQ(Player().currentXP, 1800);

    // Away on map 1 for ten minutes: map 0 pays for that time at once, without a pop-up.
    game->gameManager().SwitchScene(1);
    clock.Advance(TimeSpan::FromSeconds(600));
    const double before = Map(0).money;
    game->gameManager().SwitchScene(0);
    EXPECT_DOUBLE_EQ(Map(0).money - before, 10.0 * 2 * 600 / 8 / 5);
    EXPECT_FALSE(Shown("popUp"));
}

TEST_F(SavingScenarioTest, AClockSetBackOrAnUnreadableTimeTakesNothingAway) {
    store.SetString("scene_0", "{\"money\":100,\"lastOnline\":\"05/01/2026 13:00:00\"}");
    store.SetString("scene_1", "{\"money\":100,\"lastOnline\":\"2026.05.01 11:00\"}");
    LogCapture log;
    Start();
    Run(0.2);
    EXPECT_TRUE(Shown("popUp"));
    EXPECT_EQ(TextOf("amountText"), "0");
    Press("offlineCollectButton");
    EXPECT_DOUBLE_EQ(Map(0).money, 100);

    game->gameManager().SwitchScene(1);
    EXPECT_DOUBLE_EQ(Map(1).money, 100);
    EXPECT_TRUE(log.Contains("cannot be read"));
    EXPECT_EQ(Map(1).lastOnline, "0");
}

// Every purchase saves the map at once; what it saves must be what a restart would need.
TEST_F(SavingScenarioTest, EachPurchaseSavesTheLevelBoughtWithTheMoneyCharged) {
    store.SetString("scene_0", "{\"money\":1e9,\"cityGrowthLevel\":0}");
    Start();
    Run(1.05);
    const struct {
        const char* button;
        int32_t SceneData::*level;
    } purchases[] = {
        {"carUpgradeButton", &SceneData::carSpeedLevel},
        {"carSpawnUpgradeButton", &SceneData::carSpawnRateLevel},
        {"gateUpgradeButton", &SceneData::tollSpeedLevel},
        {"moneyUpgradeButton", &SceneData::moneyLevel},
        {"laneUpgradeButton", &SceneData::unlockedLaneCount},
    };
    for (const auto& purchase : purchases) {
        SCOPED_TRACE(purchase.button);
        ASSERT_TRUE(Press(purchase.button));
        // What a restart would load right now, as if the process were killed here.
        const SceneData saved = SaveManager::LoadScene(store, 0);
        EXPECT_EQ(saved.*purchase.level, Map(0).*purchase.level);
        EXPECT_EQ(saved.money, Map(0).money);
    }
}

// A purchase saves the shown map stamped with the moment of that save, as an autosave does: a process
// killed before the next save still pays the time away from there, not nothing.
TEST_F(SavingScenarioTest, AKillRightAfterAPurchaseStillPaysTheTimeAwayFromIt) {
    store.SetString("scene_0", "{\"money\":1e9}");
    Start();
    Run(40);  // the autosave at 30 s stamped the stored record
    ASSERT_TRUE(Press("carUpgradeButton"));
    EXPECT_EQ(SaveManager::LoadScene(store, 0).lastOnline, "05/01/2026 12:00:40");
    Run(5);
    ASSERT_TRUE(Press("laneUpgradeButton"));
    EXPECT_EQ(SaveManager::LoadScene(store, 0).lastOnline, "05/01/2026 12:00:45");
    EXPECT_EQ(Map(0).lastOnline, "0") << "still counting on screen";

    game.reset();  // killed: no quit, nothing more saved
    clock.Advance(TimeSpan::FromSeconds(3600));
    Start();
    Run(0.1);
    ASSERT_TRUE(Shown("popUp"));
    EXPECT_EQ(TextOf("offlineAmountText"), "01:00:00");
    EXPECT_EQ(Map(0).unlockedLaneCount, 2);
}

}  // namespace
}  // namespace tk::testing
