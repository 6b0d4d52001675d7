/*
 * Drives the debug options the way a script does and checks their effect on the player, the maps,
 * the store, the log and the analytics lines. Play turns the text into a script, checks it and
 * runs it; the number before each command is its time in seconds. Since the run ends by quitting
 * the game, a scenario that wants to see what lasts calls Start again on the same store.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analytics/EventsFixture.h"
#include "app/DebugActions.h"
#include "app/HeadlessRunner.h"
#include "app/Script.h"
#include "core/EventManager.h"
#include "core/Scene_Manager.h"
#include "debug/DebugOptions.h"
#include "economy/BonusMultipliers.h"
#include "economy/PlayerLevelRules.h"
#include "engine/World.h"
#include "platform/DebugOptionSet.h"
#include "platform/Log.h"
#include "traffic/LaneManager.h"

namespace tk::testing {
namespace {

using nlohmann::json;

// The options as a script reaches them: `debug` lines through the simulator's runner.
class DebugOptionsScenarioTest : public EventsFixture {
  protected:
    // Runs `text` for `seconds`; the runner quits the game at the end, as the simulator does.
    HeadlessRunSummary Play(const std::string& text, double seconds) {
        ScriptParseResult parsed = ParseScript(text, "test.script");
        // Throws because gtest's ASSERT macros need a function that returns nothing; an exception
        // fails the test just as well.
        if (!parsed.script) throw std::runtime_error(parsed.error);
        HeadlessRunner runner(*game, clock);
        // Installed before Check, so the runner already has its debug actions when the script is
        // looked over.
        InstallDebugActions(runner);
        if (auto problem = runner.Check(*parsed.script, std::nullopt)) throw std::runtime_error(*problem);
        return runner.Run(*parsed.script, seconds, std::nullopt);
    }
    // Needs a started game, as the pointer is followed without a check.
    DebugOptions& Options() { return *DebugOptions::Current; }
};

TEST_F(DebugOptionsScenarioTest, TheFiveOptionsStandInTheirCategoriesAndAreTheWorldsOptionSet) {
    Start();
    ASSERT_NE(DebugOptions::Current, nullptr);
    EXPECT_EQ(game->world().GetService<DebugOptionSet>(),
              static_cast<DebugOptionSet*>(DebugOptions::Current));
    std::vector<std::string> seen;
    for (const DebugOption& o : Options().Options()) seen.push_back(o.category + "/" + o.name);
    // Comparing the whole list fixes the order of the options as well as their names and
    // categories.
    EXPECT_EQ(seen, (std::vector<std::string>{"Level/Level", "Money/AddMoney", "Scene/MaximizeMapUpgrades",
                                              "Game/ResetGameData_REQUIRES_RESTART", "Ads/NoAds"}));
}

TEST_F(DebugOptionsScenarioTest, LevelTwentyAtLevelThreeLevelsUpAsTheButtonDoes) {
    store.SetString("playerData", "{\"level\":3,\"currentXP\":900}");
    Start();
    // The option shows the last level accepted through it and not the player's, which is 3 here.
    EXPECT_EQ(Options().GetLevel(), 0) << "nothing entered yet";
    Play("1 debug Level 20\n", 2);
    EXPECT_EQ(Player().level, 20);
    EXPECT_EQ(Player().currentXP, 0.0);
    EXPECT_EQ(Player().requiredXP, PlayerLevelRules::CalculateRequiredXp(20));
    EXPECT_EQ(Options().GetLevel(), 20);
    EXPECT_EQ(TextOf("levelTxt"), "20");
    // Skips the line already written before the script. The jump from 3 to 20 is reported as one
    // level reached, not as seventeen.
    EXPECT_EQ(LinesFrom(1), (std::vector<json>{Design("Player:Level:20"),
                                               App("fb_mobile_level_achieved", {{"fb_level", 20}})}));
}

TEST_F(DebugOptionsScenarioTest, ALevelTheFormulasCannotHoldIsRefusedAndTheLevelKept) {
    // The highest level whose required experience is still a finite number; one more overflows to
    // infinity, as the next checks confirm.
    const int32_t max = DebugOptions::MaxLevel();
    ASSERT_GT(max, 200);
    EXPECT_TRUE(std::isfinite(PlayerLevelRules::CalculateRequiredXp(max)));
    EXPECT_FALSE(std::isfinite(PlayerLevelRules::CalculateRequiredXp(max + 1)));
    // Both sides of the range: zero, a negative level, the first one too high and the largest
    // 32-bit integer.
    for (const int refused : {0, -5, max + 1, 2147483647}) {
        store.SetString("playerData", "{\"level\":3,\"currentXP\":900}");
        Start();
        LogCapture capture;
        Play("1 debug Level " + std::to_string(refused) + "\n", 2);
        EXPECT_EQ(Player().level, 3) << refused;
        EXPECT_EQ(Player().currentXP, 900.0) << refused;
        // A refused level is not remembered by the option either.
        EXPECT_EQ(Options().GetLevel(), 0) << refused;
        EXPECT_TRUE(capture.Contains("Level " + std::to_string(refused) + " refused")) << refused;
    }
    // The limit itself is still accepted, which shows that the refusal starts at max + 1.
    Start();
    Play("1 debug Level " + std::to_string(max) + "\n", 2);
    EXPECT_EQ(Player().level, max);
    EXPECT_TRUE(std::isfinite(Player().requiredXP));
}

TEST_F(DebugOptionsScenarioTest, AddMoneySetsTheShownMapToExactlyOneE21) {
    // One amount above 1e21 and one below: the option sets the money, so the richer map loses
    // some. Adding would give 6e21.
    for (const double before : {5e21, 10.0}) {
        store.SetString("scene_0", "{\"money\":" + json(before).dump() + "}");
        Start();
        Play("1 debug AddMoney\n", 2);
        EXPECT_EQ(Map(0).money, 1e21) << before;
    }
}

TEST_F(DebugOptionsScenarioTest, BeforeTheFirstMapSwitchIsHeardTheMapButtonsOnlyLog) {
    store.SetString("scene_0", "{\"money\":50}");
    Start();
    LogCapture capture;
    // Time 0 comes before the first map switch has reached the options; the other scenarios use
    // second 1 for this reason.
    Play("0 debug AddMoney\n0 debug MaximizeMapUpgrades\n", 0.1);
    EXPECT_EQ(Map(0).money, 50.0);
    EXPECT_EQ(Map(0).carSpeedLevel, 0);
    EXPECT_EQ(Map(0).unlockedLaneCount, 1);
    EXPECT_TRUE(capture.Contains("AddMoney: no map shown yet"));
    EXPECT_TRUE(capture.Contains("MaximizeMapUpgrades: no map shown yet"));
}

TEST_F(DebugOptionsScenarioTest, MaximizeMapUpgradesOnMapOneOpensEightLanesAndShowsTheMapAgain) {
    Start();
    game->gameManager().SwitchScene(1);  // map 1 is not open to a new player; the manager shows it anyway
    Play("1 debug MaximizeMapUpgrades\n", 2);
    const SceneData& map = Map(1);
    EXPECT_EQ(map.unlockedLaneCount, 8);
    EXPECT_EQ(map.shipLevel, 3);
    EXPECT_EQ(map.cityBuildingsLevel, 2);
    EXPECT_EQ(map.cityGrowthLevel, 3);
    for (int32_t level : {map.carSpeedLevel, map.carSpawnRateLevel, map.tollSpeedLevel, map.moneyLevel})
        EXPECT_EQ(level, 80);
    EXPECT_EQ(game->gameManager().ShownScene(), 1);
    const std::vector<LaneManager*>& lanes = game->gameManager().sceneList[1]->LaneManagerList();
    // The record alone is not enough: the lanes of the shown map have to be opened too, so the
    // active ones are counted.
    int open = 0;
    for (const LaneManager* lane : lanes) open += lane->IsActive() ? 1 : 0;
    EXPECT_EQ(open, 8);
    EXPECT_EQ(Map(0).carSpeedLevel, 0) << "map 0 is left alone";
}

TEST_F(DebugOptionsScenarioTest, TheResetWipesEverythingAndNothingAfterItIsSaved) {
    Start();
    Map(0).money = 1e6;
    Run(1.05);  // the panel refreshes every second
    // The upgrade must be affordable now, or its absence after the reset would prove nothing.
    ASSERT_TRUE(Usable("carUpgradeButton"));
    game->Pause(true);
    // Something has to be stored first, or the empty store at the end would say nothing about the
    // reset.
    ASSERT_FALSE(store.Entries().empty());
    // The purchase on the same line's time would save the map again, were it carried out.
    const HeadlessRunSummary summary = Play(
        "0 debug ResetGameData_REQUIRES_RESTART\n0 press carUpgradeButton\n5 press carUpgradeButton\n", 10);
    EXPECT_TRUE(summary.quitByGame);
    // Ten seconds were asked for, but the reset ends the run at once, so the press at 5 s is not
    // reached either.
    EXPECT_LT(summary.time, 0.1);
    EXPECT_EQ(Map(0).carSpeedLevel, 0);
    EXPECT_TRUE(store.Entries().empty());
    Start();
    EXPECT_EQ(Map(0).money, 0.0);
    EXPECT_EQ(Player().level, 1);
}

TEST_F(DebugOptionsScenarioTest, NoAdsSwitchesAdvertsOffForThisRunOnly) {
    Start();
    EXPECT_FALSE(Options().GetNoAds());
    Play("1 debug NoAds true\n", 2);
    EXPECT_TRUE(BonusMultipliers::isNoAdsActive);
    EXPECT_TRUE(Options().GetNoAds());
    // Looks through all stored keys, so the switch cannot have been saved under some other name
    // containing "Ads".
    for (const PreferenceEntry& entry : store.Entries())
        EXPECT_EQ(entry.key.find("Ads"), std::string::npos) << entry.key;
    Start();
    EXPECT_FALSE(BonusMultipliers::isNoAdsActive) << "not stored";
    Play("1 debug NoAds true\n2 debug NoAds false\n", 3);
    EXPECT_FALSE(BonusMultipliers::isNoAdsActive);

    // A build with adverts off starts with the switch on, without any debug line.
    settings.isNoAdsActive = true;
    Start();
    EXPECT_TRUE(Options().GetNoAds()) << "the switch shows the build's own setting";
}

TEST_F(DebugOptionsScenarioTest, NoAdsGrantsTheNextRewardAtOnceAndReportsNoAdvert) {
    Start();
    // With an advert ready, an immediate grant can be put down to the switch and not to a lack of
    // adverts.
    Run(2);  // an advert is loaded and ready
    Play("1 debug NoAds true\n", 2);
    // Counted after the script, so its own lines do not mix with what the request reports.
    const std::size_t before = Lines().size();
    bool granted = false;
    EventManager::WatchRewarded(RewardedAdType::SpeedX2, [&granted] { granted = true; });
    EXPECT_TRUE(granted) << "granted within the request, no advert shown";
    EXPECT_EQ(LinesFrom(before), std::vector<json>{}) << "no RewardedAd without an advert";
}

}  // namespace
}  // namespace tk::testing
