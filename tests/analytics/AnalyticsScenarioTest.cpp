/*
 * Plays short scenes on a whole game and compares the JSON lines that its analytics and app-event
 * services write. Most tests start the game, set up a map or the player, press a button or call
 * the shop, and read LinesFrom(1), which skips the activation line sent at start-up. A purchase
 * gives two lines: a design event whose id joins map, type and new level, and an app event with
 * the same values as parameters. Tests that need another service or a file sink put it in place
 * before Start.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/AppEventsManager.h"
#include "analytics/EventsFixture.h"
#include "core/EventManager.h"
#include "economy/UpgradeShop.h"
#include "engine/World.h"
#include "platform/Log.h"
#include "platform/ScratchDirectory.h"

namespace tk::testing {
namespace {

using nlohmann::json;
using AnalyticsScenarioTest = EventsFixture;

TEST_F(AnalyticsScenarioTest, StartUpSendsTheAppActivationFirstAndNothingElse) {
    Start();
    Run(1);
    const std::vector<json> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Read through Lines and not LinesFrom, so the time stamp is compared as well.
    EXPECT_EQ(lines[0], (json{{"service", "app"}, {"time", "05/01/2026 12:00:00"}, {"activate", true}}));
    EXPECT_TRUE(localAnalytics->initialized()) << "the analytics service is started at start-up too";
}

TEST_F(AnalyticsScenarioTest, ACityGrowthPurchaseFromLevelZeroReportsTheNewLevel) {
    Start();
    Map(0).money = 1e6;
    ASSERT_TRUE(Press("cityPanelButton"));
    Run(1.05);  // the panel refreshes every second
    ASSERT_TRUE(Press("cityGrowth"));
    EXPECT_EQ(LinesFrom(1), (std::vector<json>{Design("Upgrade:Scene_0:Growth:1"), Upgrade(1, 0, "Growth")}));
}

TEST_F(AnalyticsScenarioTest, PanelPurchasesReportTypeLevelAndMapInTheOrderBought) {
    Start();
    Map(0).money = 1e9;
    // The starting levels differ so that each purchase shows its own count: car speed goes from 4
    // to 5, lanes from 2 to 3, and money from its untouched 0 to 1.
    Map(0).carSpeedLevel = 4;
    Map(0).unlockedLaneCount = 2;
    Run(1.05);  // the panel refreshes every second
    ASSERT_TRUE(Press("carUpgradeButton"));
    ASSERT_TRUE(Press("laneUpgradeButton"));
    ASSERT_TRUE(Press("moneyUpgradeButton"));
    EXPECT_EQ(LinesFrom(1),
              (std::vector<json>{Design("Upgrade:Scene_0:CarSpeed:5"), Upgrade(5, 0, "CarSpeed"),
                                 Design("Upgrade:Scene_0:Lane:3"), Upgrade(3, 0, "Lane"),
                                 Design("Upgrade:Scene_0:Money:1"), Upgrade(1, 0, "Money")}));
}

TEST_F(AnalyticsScenarioTest, APurchaseOnMapOneNamesMapOne) {
    Start();
    game->gameManager().SwitchScene(1);
    Map(1).unlockedLaneCount = 2;
    game->gameManager().upgradeShop->BuyLane(Map(1), true);
    // The map appears twice, as Scene_1 in the design id and as 1 in the parameters, and both have
    // to be right.
    EXPECT_EQ(LinesFrom(1), (std::vector<json>{Design("Upgrade:Scene_1:Lane:3"), Upgrade(3, 1, "Lane")}));
}

TEST_F(AnalyticsScenarioTest, ALevelUpToFifteenSendsItsTwoLines) {
    // Stored before Start so that the game loads a player at level 14, one short of the level
    // under test.
    store.SetString("playerData", "{\"level\":14,\"currentXP\":0}");
    Start();
    Player().currentXP = Player().requiredXP;
    Run(0.2);
    ASSERT_TRUE(Press("levelUpButton"));
    EXPECT_EQ(Player().level, 15);
    EXPECT_EQ(LinesFrom(1), (std::vector<json>{Design("Player:Level:15"),
                                               App("fb_mobile_level_achieved", {{"fb_level", 15}})}));
}

TEST_F(AnalyticsScenarioTest, AWatchedAdvertIsReportedByItsPurpose) {
    Start();
    // An assertion and not an expectation, as the next lines dereference the instance.
    ASSERT_NE(AnalyticsManager::Instance, nullptr);
    AnalyticsManager::Instance->RewardedAd(RewardedAdType::BonusMoneyX3);
    AnalyticsManager::Instance->RewardedAd(RewardedAdType::UpgradeButton);
    EXPECT_EQ(LinesFrom(1),
              (std::vector<json>{Design("RewardedAd:BonusMoneyX3"), App("rewarded_shown", json::object()),
                                 Design("RewardedAd:UpgradeButton"), App("rewarded_shown", json::object())}));
}

TEST_F(AnalyticsScenarioTest, AnAdvertWatchedToTheEndIsReportedBeforeItsRewardAndOnlyThen) {
    Start();
    Run(2);  // the rewarded placement is loaded
    const std::size_t before = Lines().size();
    std::size_t linesAtReward = 0;
    // The callback counts through Lines, which flushes first, so lines still in the buffer are
    // counted. With one line before the advert, it has to see three.
    EventManager::WatchRewarded(RewardedAdType::BonusMoneyX3, [&] { linesAtReward = Lines().size(); });
    Run(6);  // the house advert finishes after its countdown
    EXPECT_EQ(linesAtReward, before + 2) << "reported before the reward ran";
    EXPECT_EQ(LinesFrom(before),
              (std::vector<json>{Design("RewardedAd:BonusMoneyX3"), App("rewarded_shown", json::object())}));

    Run(2);
    const std::size_t afterFirst = Lines().size();
    bool skippedGranted = false;
    EventManager::WatchRewarded(RewardedAdType::SpeedX2, [&] { skippedGranted = true; });
    Run(1);
    ASSERT_TRUE(game->adverts().End(AdvertResult::Skipped));
    // As long as the first advert was given to finish, so a late reward or a late line would still
    // be caught.
    Run(6);
    EXPECT_FALSE(skippedGranted);
    EXPECT_EQ(LinesFrom(afterFirst), std::vector<json>{}) << "a skipped advert is not reported";
}

TEST_F(AnalyticsScenarioTest, LinesReachTheSinkEveryFiveSecondsAndAtPauseAndQuit) {
    Start();
    // The sink's text is read directly here, because Lines would flush the log and hide the
    // buffering under test.
    EXPECT_TRUE(sink->text.empty()) << "the activation line waits in the buffer";
    Run(4.9);
    EXPECT_TRUE(sink->text.empty());
    // Brings the total to 5.1 s, just past the five-second mark that 4.9 s fell short of.
    Run(0.2);
    EXPECT_EQ(sink->batches, 1);

    game->gameManager().upgradeShop->BuyMoneyUpgrade(Map(0), true);
    game->Pause(true);
    EXPECT_EQ(sink->batches, 2) << "pausing hands the purchase on";
    game->Pause(false);
    game->gameManager().upgradeShop->BuyMoneyUpgrade(Map(0), true);
    game->Quit();
    // The count goes from 2 to 3 across both resuming and quitting, so resuming hands on no batch
    // of its own.
    EXPECT_EQ(sink->batches, 3) << "quitting hands the last purchase on";
    EXPECT_NE(sink->text.find("Upgrade:Scene_0:Money:2"), std::string::npos);
}

TEST_F(AnalyticsScenarioTest, WithoutServicesTheGamePlaysAndReportsNothing) {
    // SetUp has already built the services, so clearing these pointers before Start is what gives
    // a game without them. The log itself lives on and owns the sink, which is why the sink can
    // still be read at the end.
    analytics = nullptr;
    appEvents = nullptr;
    eventLog = nullptr;
    Start();
    Map(0).money = 1e6;
    game->gameManager().upgradeShop->BuyCityGrowth(Map(0));
    // Longer than the five-second interval, so a buffered line would have reached the sink by now.
    Run(6);
    EXPECT_EQ(Map(0).cityGrowthLevel, 1);
    EXPECT_TRUE(sink->text.empty());
}

// A service that starts only when told to, or never.
class LateAppEventService : public AppEventService {
  public:
    // Keeps the callback instead of calling it, so the test decides when the start-up completes.
    void Init(std::function<void()> onComplete) override {
        ++initCalls;
        completion = std::move(onComplete);
    }
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override { ++activations; }
    void LogAppEvent(const std::string&, const AppEventParameters&) override {}

    // Set by the test separately from the callback, so that completion can arrive with the service
    // ready or not.
    bool initialized = false;
    int initCalls = 0;
    int activations = 0;
    std::function<void()> completion;
};

// Three services take turns: one that becomes ready late, one that completes without being ready,
// and one that is ready from the outset.
TEST_F(AnalyticsScenarioTest, TheActivationWaitsForTheServiceAndAFailedStartIsOnlyLogged) {
    LateAppEventService late;
    appEvents = &late;
    Start();
    ASSERT_EQ(late.initCalls, 1);
    EXPECT_EQ(late.activations, 0);
    // The flag is raised before the callback runs, since the outcome depends on it: true gives one
    // activation here, while the broken service below leaves it false and gets a log message
    // instead.
    late.initialized = true;
    late.completion();
    EXPECT_EQ(late.activations, 1);

    LateAppEventService broken;
    appEvents = &broken;
    Start();
    LogCapture capture;
    broken.completion();
    EXPECT_EQ(broken.activations, 0);
    EXPECT_TRUE(capture.Contains("the app-event service failed to initialise"));
    Run(1);  // the game goes on

    LateAppEventService ready;
    ready.initialized = true;
    appEvents = &ready;
    Start();
    EXPECT_EQ(ready.initCalls, 0) << "an initialised service is not started again";
    EXPECT_EQ(ready.activations, 1);
}

class AnalyticsFileTest : public EventsFixture {
  protected:
    testing_support::ScratchDirectory dir;
    // Declared after dir, whose path its initialiser needs.
    std::filesystem::path file = dir.Path() / "events.jsonl";
};

TEST_F(AnalyticsFileTest, ABoundedFileRotatesWithWholeLinesOnBothSides) {
    // The limit of 600 bytes is small enough for twenty purchases, at two lines each, to outgrow
    // it.
    UseEventLog(std::make_unique<EventFileSink>(file, 600));
    Start();
    Map(0).money = 1e12;
    for (int i = 0; i < 20; ++i) {
        game->gameManager().upgradeShop->BuyCarUpgrade(Map(0), false);
        Run(1);
    }
    // The game goes before the log because it uses the services that write to it.
    game.reset();
    log.reset();  // flushes
    const std::filesystem::path rotated = dir.Path() / "events.jsonl.1";
    ASSERT_TRUE(std::filesystem::exists(rotated));
    EXPECT_LE(std::filesystem::file_size(file), 600u);
    EXPECT_LE(std::filesystem::file_size(rotated), 600u);
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line)) {
        // Each line of the live file has to parse by itself, so a line cut in two by the rotation
        // would show here.
        EXPECT_NO_THROW(json::parse(line)) << line;
        last = line;
    }
    EXPECT_EQ(json::parse(last)["name"], "upgrade");
    // One level per purchase, so level 20 marks the last of the twenty.
    EXPECT_EQ(json::parse(last)["parameters"]["level"], 20) << "the newest lines are in the live file";
}

TEST_F(AnalyticsFileTest, ADirectoryInPlaceOfTheFileIsLoggedOnceAndThePlayAndTheSaveGoOn) {
    // A directory under the file's own name makes opening it for writing fail.
    std::filesystem::create_directory(file);
    UseEventLog(std::make_unique<EventFileSink>(file));
    LogCapture capture;
    Start();
    Map(0).money = 1e6;
    for (int i = 0; i < 5; ++i) {
        game->gameManager().upgradeShop->BuyCarUpgrade(Map(0), false);
        // Six seconds pass the flush interval after each purchase, so the failure can recur while
        // a single message is allowed.
        Run(6);
    }
    game->Pause(true);
    int eventLines = 0;
    // Searching backwards from position 0 can match at the very start alone, so this counts the
    // lines that begin with the prefix.
    for (const std::string& l : capture.Lines()) eventLines += l.rfind("events:", 0) == 0 ? 1 : 0;
    EXPECT_EQ(eventLines, 1);
    EXPECT_EQ(Map(0).carSpeedLevel, 5);
    // The comma closes the number, so a level such as 50 would not match.
    EXPECT_NE(store.GetString("scene_0").find("\"carSpeedLevel\":5,"), std::string::npos) << "saved as ever";
    EXPECT_TRUE(std::filesystem::is_directory(file)) << "nothing in the way is removed";
}

}  // namespace
}  // namespace tk::testing
