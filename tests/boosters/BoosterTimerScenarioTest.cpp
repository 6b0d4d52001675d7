/*
 * Follows boosters through time: activating one stores an entry under its type's name, puts its
 * effect into BonusMultipliers and shows a countdown, and its end takes all of that away again.
 * The tests move the fixture's clock, restart the game or plant entries in the store beforehand,
 * then compare the timer's list, the multipliers, the store and the events heard. The store and
 * the clock outlive a game, so whatever a restarted game knows of a booster comes from them.
 */
#include "boosters/BoosterFixture.h"

#include "economy/BonusMultipliers.h"
#include "platform/Log.h"

namespace tk::testing {
namespace {

class BoosterTimerScenarioTest : public BoosterFixture {
  protected:
    // A restart of the app `seconds` later, as a player closing and opening it.
    void RestartAfter(double seconds) {
        // Quit comes first, while there is still a game to close. The clock then moves with no
        // game alive, so the time away is known only from the wall clock. StartListening also
        // clears the events heard so far, since the new game empties the bus.
        game->Quit();
        game.reset();
        clock.Advance(TimeSpan::FromSeconds(seconds));
        StartListening();
    }
};

TEST_F(BoosterTimerScenarioTest, ABoosterIsStoredInItsExactFormAndSurvivesARestart) {
    StartListening();
    EventManager::ActivateBoost(BoosterType::Speed2X, 60);
    EXPECT_EQ(store.GetString("Speed2X"),
              "{\"startTimeString\":\"05/01/2026 12:00:00\",\"durationInSeconds\":60,\"boosterType\":2,"
              "\"IsActive\":true}");

    RestartAfter(30);
    ASSERT_EQ(Running().size(), 1u) << "restored at start-up";
    EXPECT_NEAR(Running()[0]->timeLeft.TotalSeconds(), 30.0, 0.001);
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, 2.0f);
    EXPECT_EQ(TextOf("timer2"), "0:30");
    EXPECT_TRUE(Shown("speedBoosterTimer"));

    // 30 + 31 = 61 s after the start, one second beyond the duration.
    RestartAfter(31);
    EXPECT_TRUE(Running().empty());
    Run(2);
    EXPECT_TRUE(events.ended.empty()) << "no event for a booster that ran out while the app was closed";
    EXPECT_FALSE(store.HasKey("Speed2X"));
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
}

TEST_F(BoosterTimerScenarioTest, ABoosterEndsAtTheFirstCheckAfterItsDuration) {
    StartListening();
    Run(0.5);
    EventManager::ActivateBoost(BoosterType::GateSpeed2X, 60);
    // Ends are noticed only at a check, so the test looks on both sides of it: 59.4 s after the
    // start the booster still runs, and at 60.6 s it must be over.
    Run(59.4);
    EXPECT_TRUE(BonusMultipliers::isGateBonusActive);
    Run(1.2);
    EXPECT_FALSE(BonusMultipliers::isGateBonusActive);
    EXPECT_EQ(events.ended, std::vector<BoosterType>{BoosterType::GateSpeed2X});
    EXPECT_FALSE(store.HasKey("GateSpeed2X"));
    EXPECT_FALSE(Shown("gateSpeedBoosterTimer"));
}

TEST_F(BoosterTimerScenarioTest, ASecondBoosterOfARunningTypeReplacesTheFirstAndEndsOnce) {
    StartListening();
    EventManager::ActivateBoost(BoosterType::GateSpeed2X, 60);
    Run(20);
    EventManager::ActivateBoost(BoosterType::GateSpeed2X, 60);
    EXPECT_EQ(Running().size(), 1u);
    Run(45);  // 65 s after the first: the first alone would have ended
    EXPECT_TRUE(BonusMultipliers::isGateBonusActive);
    EXPECT_TRUE(Shown("gateSpeedBoosterTimer"));
    EXPECT_TRUE(events.ended.empty());
    EXPECT_TRUE(store.HasKey("GateSpeed2X"));
    // 45 + 16.5 = 61.5 s after the second activation, which alone sets the end.
    Run(16.5);
    EXPECT_FALSE(BonusMultipliers::isGateBonusActive);
    EXPECT_EQ(events.ended, std::vector<BoosterType>{BoosterType::GateSpeed2X});
    // Time enough for a leftover of the replaced booster to send a second end event.
    Run(30);
    EXPECT_EQ(events.ended.size(), 1u);
}

TEST_F(BoosterTimerScenarioTest, TwoTypesRunSideBySideEachWithItsEntry) {
    StartListening();
    EventManager::ActivateBoost(BoosterType::Speed2X, 60);
    EventManager::ActivateBoost(BoosterType::GateSpeed2X, 30);
    EXPECT_TRUE(store.HasKey("Speed2X"));
    EXPECT_TRUE(store.HasKey("GateSpeed2X"));
    // Past the 30 s of one booster and about halfway through the other's 60 s. The end of the
    // first must leave the effect and the countdown of the second alone.
    Run(31.5);
    EXPECT_FALSE(BonusMultipliers::isGateBonusActive);
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, 2.0f);
    EXPECT_TRUE(Shown("speedBoosterTimer"));
    EXPECT_FALSE(Shown("gateSpeedBoosterTimer"));
}

TEST_F(BoosterTimerScenarioTest, AStartAheadOfTheClockCountsFromNow) {
    // The clock was set back an hour after the booster started.
    store.SetString("Speed2X",
                    "{\"startTimeString\":\"05/01/2026 13:00:00\",\"durationInSeconds\":60,\"boosterType\":2,"
                    "\"IsActive\":true}");
    LogCapture log;
    StartListening();
    ASSERT_EQ(Running().size(), 1u);
    EXPECT_NEAR(Running()[0]->timeLeft.TotalSeconds(), 60.0, 0.001);
    // The entry is rewritten with the present time as its start, so that a further restart would
    // count from there and not begin at full length again.
    EXPECT_NE(store.GetString("Speed2X").find("05/01/2026 12:00:00"), std::string::npos);
    EXPECT_TRUE(log.Contains("lies ahead of the clock"));
    Run(58);
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, 2.0f);
    Run(3);
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
    EXPECT_EQ(events.ended, std::vector<BoosterType>{BoosterType::Speed2X});
}

TEST_F(BoosterTimerScenarioTest, UnreadableEntriesAreKeptAsideAndRestoreNothing) {
    // The texts go wrong at different depths: no JSON, a number where the start time should be
    // text, a text that is no date, and a record with an enormous duration and no IsActive.
    const char* texts[] = {
        "not json at all",
        "{\"startTimeString\":5,\"durationInSeconds\":60,\"boosterType\":2,\"IsActive\":true}",
        "{\"startTimeString\":\"yesterday\",\"durationInSeconds\":60,\"boosterType\":2,\"IsActive\":true}",
        "{\"startTimeString\":\"05/01/2026 12:00:00\",\"durationInSeconds\":2000000000,\"boosterType\":2}",
    };
    for (const char* text : texts) {
        store.DeleteAll();
        store.SetString("Speed2X", text);
        LogCapture log;
        StartListening();
        Run(1.5);
        EXPECT_TRUE(Running().empty()) << text;
        EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, 1.0f) << text;
        // The text is kept exactly as it was under a second key, and the booster's own key is
        // freed, so the next start does not stumble over it.
        EXPECT_EQ(store.GetString("Speed2X.unreadable"), text);
        EXPECT_FALSE(store.HasKey("Speed2X")) << text;
        EXPECT_TRUE(log.Contains("booster entry \"Speed2X\"")) << text;
    }
}

// An entry that holds a number (an import of {"Speed2X":5}) is kept as it was, and the log says what
// it is, not that some start time cannot be read.
TEST_F(BoosterTimerScenarioTest, AnEntryHoldingANumberIsKeptAsItWasStored) {
    // The store holds a number here and not text; the copy set aside reads as the text 5.
    store.SetInt("Speed2X", 5);
    LogCapture log;
    StartListening();
    EXPECT_TRUE(Running().empty());
    EXPECT_EQ(store.GetString("Speed2X.unreadable"), "5");
    EXPECT_FALSE(store.HasKey("Speed2X"));
    EXPECT_TRUE(log.Contains("booster entry \"Speed2X\": holds an integer, not a booster record"))
        << ::testing::PrintToString(log.Lines());
    EXPECT_FALSE(log.Contains("start time"));
}

// While a booster runs, a clock set back past its start leaves it the time it had left; only a start
// found ahead of the clock at start-up, whose time left nobody knows, counts from now at full length.
TEST_F(BoosterTimerScenarioTest, AClockSetBackPastARunningBoostersStartKeepsItsTimeLeft) {
    StartListening();
    EventManager::ActivateBoost(BoosterType::Speed2X, 60);
    Run(20.5);
    LogCapture log;
    clock.Advance(TimeSpan::FromSeconds(-3600));
    Run(1.1);
    ASSERT_EQ(Running().size(), 1u);
    // 20.5 s had run when the clock jumped and 1.1 s more since, so about 38.4 of the 60 s are
    // left. The tolerance allows for the timer counting in steps from its last check.
    EXPECT_NEAR(Running()[0]->timeLeft.TotalSeconds(), 39, 1.2);
    // Only the beginning of the time is compared: at the last check before the jump about 40 s
    // were left, which reads 0:40.
    EXPECT_TRUE(log.Contains("the clock was set back past its start; it keeps the 0:4"))
        << ::testing::PrintToString(log.Lines());

    RestartAfter(10);
    ASSERT_EQ(Running().size(), 1u) << "the kept time survives a restart";
    EXPECT_NEAR(Running()[0]->timeLeft.TotalSeconds(), 29, 2);
    // After the ten seconds away some 28 s remained, so the booster is still on after 26 s and
    // over five seconds later.
    Run(26);
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, 2.0f);
    Run(5);
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
    EXPECT_EQ(events.ended, std::vector<BoosterType>{BoosterType::Speed2X});
}

}  // namespace
}  // namespace tk::testing
