#include <memory>
#include <optional>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/Script.h"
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
    void Begin() {
        store.DeleteAll();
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

}  // namespace
}  // namespace tk::testing
