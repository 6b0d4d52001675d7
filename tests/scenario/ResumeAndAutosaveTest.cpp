#include "scenario/GameFixture.h"

#include "core/SaveManager.h"

namespace tk::testing {
namespace {

// Map 0 as a fresh game has it: one lane, a car pays 10 and the spawn value is 8 s, so a second
// away is worth 10 × 1 ÷ 8 ÷ 5 = 0.25.
constexpr double kPerSecondAway = 10.0 * 1 / 8 / 5;

class ResumeAndAutosaveTest : public GameFixture {
  protected:
    SceneData Stored(int map) { return SaveManager::LoadScene(store, map); }
};

TEST_F(ResumeAndAutosaveTest, TimePlayedAfterAResumeIsNotPaidAgainAtTheNextStart) {
    Start();
    Run(10);
    game->Pause(true);
    clock.Advance(TimeSpan::FromSeconds(60));
    const double money = Map(0).money;
    const double xp = Player().currentXP;
    game->Pause(false);
    EXPECT_DOUBLE_EQ(Map(0).money - money, 60 * kPerSecondAway) << "the paused minute, paid at once";
    EXPECT_DOUBLE_EQ(Player().currentXP - xp, 60 * kPerSecondAway);
    EXPECT_FALSE(Shown("popUp")) << "paid silently, as a map shown again is";
    EXPECT_EQ(Map(0).lastOnline, "0");

    Run(100);
    game->Quit();
    EXPECT_EQ(Stored(0).lastOnline, "05/01/2026 12:02:50") << "stamped at the quit, not at the first pause";

    clock.Advance(TimeSpan::FromSeconds(3600));
    Start();
    Run(0.1);
    ASSERT_TRUE(Shown("popUp"));
    EXPECT_EQ(TextOf("offlineAmountText"), "01:00:00") << "the hour away and nothing of the 100 s played";
    EXPECT_EQ(TextOf("amountText"), "900");
}

TEST_F(ResumeAndAutosaveTest, AResumeLeavesTheMapsNotShownWithTheirStamps) {
    Start();
    game->gameManager().SwitchScene(1);
    Run(5);  // map 0 was left at 12:00:00
    game->Pause(true);
    clock.Advance(TimeSpan::FromSeconds(60));
    game->Pause(false);
    EXPECT_EQ(Map(0).lastOnline, "05/01/2026 12:00:00") << "still owed from when it was left";
    EXPECT_EQ(Map(1).lastOnline, "0");

    // A resume that follows no pause (a window restored at start) pays nothing.
    const double money = Map(1).money;
    game->Pause(false);
    EXPECT_DOUBLE_EQ(Map(1).money, money);
}

TEST_F(ResumeAndAutosaveTest, ThirtySecondsOfPlaySaveEverythingWithTheShownMapStampedOnlyInTheStore) {
    Start();
    Run(30);
    EXPECT_FALSE(store.HasKey("scene_0")) << "a run that ends right at 30 s has not saved yet";
    Run(1.0 / 60);
    for (const char* key : {"scene_0", "scene_1", "scene_2", "playerData"})
        EXPECT_TRUE(store.HasKey(key)) << key;
    EXPECT_EQ(Stored(0).lastOnline, "05/01/2026 12:00:30");
    EXPECT_DOUBLE_EQ(Stored(0).money, Map(0).money);
    EXPECT_EQ(Map(0).lastOnline, "0") << "still earning on screen";
    EXPECT_EQ(Stored(1).lastOnline, "") << "a map never shown keeps no time";

    store.DeleteAll();
    Run(29.9);
    EXPECT_TRUE(store.Entries().empty());
    Run(0.2);
    EXPECT_EQ(Stored(0).lastOnline, "05/01/2026 12:01:00") << "and again 30 s later";

    // A normal pause still stamps the map in memory, as it always did.
    game->Pause(true);
    EXPECT_EQ(Map(0).lastOnline, "05/01/2026 12:01:00");
}

TEST_F(ResumeAndAutosaveTest, PausedTimeIsNoPlayTime) {
    Start();
    Run(20);
    game->Pause(true);
    store.DeleteAll();
    Run(60);  // a paused game steps none of these frames
    EXPECT_TRUE(store.Entries().empty());
    game->Pause(false);
    Run(29.5);
    EXPECT_TRUE(store.Entries().empty()) << "the pause saved and began the count afresh";
    Run(1);
    EXPECT_TRUE(store.HasKey("scene_0"));
}

// The time paid is kept per map: rounds of (pause, clock +1 h, resume, clock -1 h) pay the hour once,
// and a clock set back pays nothing until it passes that hour again, across restarts too.
TEST_F(ResumeAndAutosaveTest, ClockRoundsThatNetToNothingPayTheirTimeOnce) {
    Start();
    Run(1);
    const double money = Map(0).money;
    for (int round = 0; round < 10; ++round) {
        game->Pause(true);
        clock.Advance(TimeSpan::FromSeconds(3600));
        game->Pause(false);
        clock.Advance(TimeSpan::FromSeconds(-3600));
    }
    EXPECT_DOUBLE_EQ(Map(0).money - money, 3600 * kPerSecondAway);
    EXPECT_EQ(Map(0).paidUntil, "05/01/2026 13:00:01");

    // Leaving the map for another one and coming back, the same.
    game->gameManager().SwitchScene(1);
    clock.Advance(TimeSpan::FromSeconds(3600));
    game->gameManager().SwitchScene(0);
    clock.Advance(TimeSpan::FromSeconds(-3600));
    EXPECT_DOUBLE_EQ(Map(0).money - money, 3600 * kPerSecondAway);

    // Past the hour paid, the minute beyond it is owed.
    game->Pause(true);
    clock.Advance(TimeSpan::FromSeconds(3660));
    game->Pause(false);
    EXPECT_DOUBLE_EQ(Map(0).money - money, 3660 * kPerSecondAway);

    // Kept in the save: a restart with the clock set back an hour again pays nothing.
    game->Quit();
    EXPECT_EQ(Stored(0).paidUntil, "05/01/2026 13:01:01");
    clock.Advance(TimeSpan::FromSeconds(-3600));
    Start();
    Run(0.1);
    EXPECT_EQ(TextOf("offlineAmountText"), "00:00:00");
}

// A save written before the member existed pays as it always did.
TEST_F(ResumeAndAutosaveTest, ASaveWithoutThePaidTimePaysFromItsStamp) {
    store.SetString("scene_0", "{\"money\":0,\"lastOnline\":\"05/01/2026 11:00:00\"}");
    Start();
    Run(0.1);
    EXPECT_EQ(TextOf("offlineAmountText"), "01:00:00");
    EXPECT_EQ(Map(0).paidUntil, "05/01/2026 12:00:00");
}

TEST_F(ResumeAndAutosaveTest, AfterAResetNothingIsSavedAnyMore) {
    Start();
    Run(5);
    game->gameManager().ResetGame();
    Run(40);
    EXPECT_TRUE(store.Entries().empty());
}

}  // namespace
}  // namespace tk::testing
