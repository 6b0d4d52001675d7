#include <memory>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/Script.h"
#include "dump/StateDump.h"
#include "economy/BonusMultipliers.h"
#include "scenario/GameFixture.h"

// The simulator plays the window's game: what a script does headless is what the same moves do to
// the window (its lifecycle and its presses).
namespace tk::testing {
namespace {

// Map 0 as a fresh game has it: a car pays 10, the spawn value is 8 s, so a second away is worth
// 10 × 1 ÷ 8 ÷ 5.
constexpr double kPerSecondAway = 10.0 * 1 / 8 / 5;

class SimulatorParityTest : public GameFixture {
  protected:
    const LocalDateTime start = clock.Now();

    // A fresh game, as a first start of the app on this clock, played by the runner for `seconds`.
    HeadlessRunSummary PlayFresh(const std::string& text, double seconds) {
        store.DeleteAll();
        clock.Set(start);
        Start();
        ScriptParseResult parsed = ParseScript(text, "test.script");
        if (!parsed.script) throw std::runtime_error(parsed.error);
        HeadlessRunner runner(*game, clock);
        if (auto problem = runner.Check(*parsed.script, std::nullopt)) throw std::runtime_error(*problem);
        return runner.Run(*parsed.script, seconds, std::nullopt);
    }

    // Stepwise, as the --control protocol drives the runner: Begin(), then At() and Do() in turn.
    std::unique_ptr<HeadlessRunner> runner;
    void Begin(const std::string& savedMap0 = "") {
        store.DeleteAll();
        if (!savedMap0.empty()) store.SetString("scene_0", savedMap0);
        clock.Set(start);
        Start();
        runner = std::make_unique<HeadlessRunner>(*game, clock);
    }
    void At(double seconds) { runner->AdvanceTo(FrameCountFor(seconds)); }
    ActionOutcome Do(const std::string& command) {
        std::string why;
        const std::optional<ScriptAction> action = ParseAction(command, 1, why);
        if (!action) throw std::runtime_error(why);
        if (auto problem = runner->Problem(*action)) throw std::runtime_error(*problem);
        return runner->Perform(*action);
    }
    nlohmann::ordered_json Dump() {
        return BuildStateDump(StateDumpSourceOf(*game, runner->time(), runner->frame()));
    }
    // The offer on show, once the first has come (a little after 10 s).
    std::string OfferShown() {
        for (const char* name :
             {"speedBoosterOffer", "gateSpeedBoosterOffer", "expBoosterOffer", "carAdOffer"})
            if (Shown(name)) return name;
        return "";
    }

    struct Progress {
        double money;
        double xp;
        int64_t frames;  // frames the world stepped
    };
    Progress Now() { return {Map(0).money, Player().currentXP, game->world().time.frameCount}; }
};

TEST_F(SimulatorParityTest, APausedGameStepsNoFrameAndEarnsNothing) {
    PlayFresh("", 45);
    const Progress at45 = Now();
    ASSERT_GT(at45.money, 0) << "cars pay within the first 45 s";

    const HeadlessRunSummary summary = PlayFresh("45 pause\n", 105);
    EXPECT_EQ(summary.time, 105) << "game time goes on";
    EXPECT_EQ(clock.Now(), start + TimeSpan::FromSeconds(105)) << "and so does the wall clock";
    const Progress paused = Now();
    EXPECT_EQ(paused.frames, at45.frames);
    EXPECT_EQ(paused.money, at45.money);
    EXPECT_EQ(paused.xp, at45.xp);
}

TEST_F(SimulatorParityTest, TheResumePaysTheTimeAwayOnce) {
    PlayFresh("", 45);
    const Progress at45 = Now();
    // The resume comes before the frame at 105 s, which is the only one stepped after it.
    PlayFresh("45 pause\n105 resume\n", 105 + 1.0 / 60);
    const Progress resumed = Now();
    EXPECT_EQ(resumed.frames, at45.frames + 1);
    EXPECT_DOUBLE_EQ(resumed.money, at45.money + 60 * kPerSecondAway) << "one minute away, paid once";
    EXPECT_DOUBLE_EQ(resumed.xp, at45.xp + 60 * kPerSecondAway);

    // Away pays a fifth of play: a run with a minute away earns less than one that played through.
    PlayFresh("", 180);
    const double playedThrough = Map(0).money;
    PlayFresh("45 pause\n105 resume\n", 180);
    EXPECT_LT(Map(0).money, playedThrough);
}

TEST_F(SimulatorParityTest, RepeatedPausesAndResumesAreHeardOnce) {
    PlayFresh("", 1);
    std::vector<bool> heard;
    game->lifecycle().OnPause([&heard](bool paused) { heard.push_back(paused); });
    HeadlessRunner runner(*game, clock);
    const Script script = *ParseScript("1 pause\n2 pause\n3 resume\n4 resume\n5 resume\n", "s").script;
    runner.Run(script, 6, std::nullopt);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(SimulatorParityTest, APausedGameTakesNoPress) {
    PlayFresh("1 pause\n2 press cityPanelButton\n3 resume\n", 4);
    EXPECT_FALSE(Shown("CityPanel"));
    PlayFresh("1 press cityPanelButton\n", 2);
    EXPECT_TRUE(Shown("CityPanel")) << "the same press while the game runs";
}

TEST_F(SimulatorParityTest, TheAdvertCardTakesEveryPressWhileItPlays) {
    adverts.autoEnd = std::nullopt;  // as in the window: the player closes it
    Begin();
    At(12);
    const std::string offer = OfferShown();
    ASSERT_FALSE(offer.empty());
    EXPECT_TRUE(Do("press " + offer).pressed);
    At(12.1);
    ASSERT_TRUE(Shown("advertCard"));
    for (const char* name : {"mapSelectionButton", "cityPanelButton", "cameraButton", "clickerButton"})
        EXPECT_FALSE(Do(std::string("press ") + name).pressed) << name;
    EXPECT_FALSE(Shown("mapSelectionPanel"));
    EXPECT_FALSE(Shown("CityPanel"));
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 1.0f) << "the tap button beneath was not tapped";

    // Its own close button is in front: after the countdown it finishes the advert.
    At(18);
    EXPECT_TRUE(Do("press advertCloseButton").pressed);
    EXPECT_FALSE(Shown("advertCard"));
    ASSERT_TRUE(Shown("boosterPopUp")) << "the reward";
    Map(0).money = 1e6;
    At(19.5);  // the panel has seen the money
    ASSERT_TRUE(Usable("carUpgradeButton"));
    EXPECT_FALSE(Do("press carUpgradeButton").pressed) << "the reward pop-up's dimmer is in front";
    EXPECT_EQ(Map(0).carSpeedLevel, 0);
    EXPECT_TRUE(Do("press boosterPopUpContinueButton").pressed);
    EXPECT_TRUE(Do("press carUpgradeButton").pressed);
    EXPECT_EQ(Map(0).carSpeedLevel, 1);
}

TEST_F(SimulatorParityTest, APressOutsideTheOpenCityPanelOnlyClosesIt) {
    Begin();
    Map(0).money = 1e6;
    At(1.5);
    EXPECT_TRUE(Do("press cityPanelButton").pressed);
    ASSERT_TRUE(Shown("CityPanel"));
    EXPECT_FALSE(Do("press carUpgradeButton").pressed);
    EXPECT_FALSE(Shown("CityPanel"));
    EXPECT_EQ(Map(0).carSpeedLevel, 0);
    EXPECT_TRUE(Do("press carUpgradeButton").pressed) << "the next press reaches it";
}

TEST_F(SimulatorParityTest, TheDumpSaysWhetherATapOnAnUpgradeBuysItNow) {
    Begin();
    At(1.3);
    Map(0).money = 1e6;
    // The panel sees the money at its next refresh, up to a second later; until then its buttons
    // refuse, whatever the money says.
    int lagFrames = 0;
    for (;; ++lagFrames) {
        const auto car = Dump()["upgrades"]["CarSpeed"];
        EXPECT_EQ(car["price"], 10);
        EXPECT_EQ(car["affordable"], true);
        if (car["canBuyNow"] == true) break;
        ASSERT_LT(lagFrames, 61) << "the panel refreshes every second";
        EXPECT_FALSE(Do("press carUpgradeButton").pressed);
        EXPECT_EQ(Map(0).carSpeedLevel, 0);
        runner->AdvanceTo(runner->frame() + 1);
    }
    EXPECT_GT(lagFrames, 0);
    EXPECT_TRUE(Do("press carUpgradeButton").pressed);
    EXPECT_EQ(Map(0).carSpeedLevel, 1);

    // The city upgrades are bought inside their panel: affordable, but no tap reaches them until it opens.
    const auto closed = Dump()["upgrades"]["Growth"];
    EXPECT_EQ(closed["affordable"], true);
    EXPECT_EQ(closed["canBuyNow"], false);
    EXPECT_FALSE(Do("press cityGrowth").pressed);
    Do("press cityPanelButton");
    EXPECT_EQ(Dump()["upgrades"]["Growth"]["canBuyNow"], true);
    EXPECT_TRUE(Do("press cityGrowth").pressed);
    EXPECT_EQ(Map(0).cityGrowthLevel, 1);
}

TEST_F(SimulatorParityTest, TheDumpSaysWhichButtonsATapReaches) {
    adverts.autoEnd = std::nullopt;
    Begin();
    At(12);
    Do("press " + OfferShown());
    At(12.1);
    const auto before = Dump()["interface"];
    int reached = 0, covered = 0;
    for (const auto& [key, state] : before.items()) {
        if (!state.contains("reachable") || state["shown"] != true) continue;
        (state["reachable"] == true ? reached : covered) += 1;
        EXPECT_EQ(state["reachable"] == true, key == "advertCloseButton") << key << " under the advert card";
    }
    EXPECT_EQ(reached, 1);
    EXPECT_GT(covered, 8);
    // A usable button the dump calls unreachable takes no tap, and one it calls reachable does.
    ASSERT_EQ(before["cityPanelButton"]["usable"], true);
    EXPECT_FALSE(Do("press cityPanelButton").pressed);
    At(18);
    EXPECT_TRUE(Do("press advertCloseButton").pressed);
    EXPECT_TRUE(Do("press boosterPopUpContinueButton").pressed);
    EXPECT_EQ(Dump()["interface"]["cityPanelButton"]["reachable"], true);
    EXPECT_TRUE(Do("press cityPanelButton").pressed);
}

TEST_F(SimulatorParityTest, TheDumpGivesTheNumbersBehindTheTexts) {
    // An hour away before this start: the offline pop-up offers what the map earned meanwhile.
    Begin(R"({"money":0,"isUnlocked":true,"lastOnline":"05/01/2026 11:00:00"})");
    At(0.5);
    auto state = Dump();
    EXPECT_EQ(state["offlinePopUp"]["open"], true);
    EXPECT_EQ(state["offlinePopUp"]["secondsAway"], 3600);
    EXPECT_DOUBLE_EQ(state["offlinePopUp"]["amount"].get<double>(), 3600 * kPerSecondAway);
    EXPECT_DOUBLE_EQ(state["offlinePopUp"]["rewardedAmount"].get<double>(), 5 * 3600 * kPerSecondAway);
    EXPECT_EQ(state["boosters"]["advert"]["rewardedReady"], false) << "an advert loads for a second";
    EXPECT_EQ(state["boosters"]["offersReady"], false);
    EXPECT_NEAR(state["boosters"]["nextOfferIn"].get<double>(), 9.5, 1e-3);
    EXPECT_NEAR(state["boosters"]["ship"]["nextVoyageIn"].get<double>(), 29.5, 1e-3);

    Do("press offlineCollectButton");
    EXPECT_EQ(Dump()["offlinePopUp"], nlohmann::ordered_json({{"open", false}}));
    At(2);
    state = Dump();
    EXPECT_EQ(state["boosters"]["advert"]["rewardedReady"], true);
    EXPECT_EQ(state["boosters"]["offersReady"], true);
    At(10.2);
    EXPECT_FALSE(OfferShown().empty());
    state = Dump();
    EXPECT_NEAR(state["boosters"]["nextOfferIn"].get<double>(), 19.8, 0.05)
        << "the next pick, 20 s after this one";
    Do("press " + OfferShown());
    At(10.3);
    EXPECT_EQ(Dump()["boosters"]["advert"]["rewardedReady"], false) << "one is on show";
    At(31);
    EXPECT_FALSE(Dump()["boosters"]["ship"].contains("nextVoyageIn")) << "the ship is out";
}

}  // namespace
}  // namespace tk::testing
