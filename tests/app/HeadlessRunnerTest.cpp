/*
 * Drives BasicHeadlessRunner over a fake game and a manual clock, to pin down which script lines
 * are played, where they fall among the frames and how a run ends. A script's text is parsed,
 * checked against the game's interface and the hooks at hand, and then played at sixty frames a
 * second. The fake writes presses, steps, pauses and quits into one journal, so a test can compare
 * the whole sequence at once. Hooks belong to the runner and must be set before the check, since a
 * line that needs an absent one is refused there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "dump/StateDump.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tk {
namespace {

// What the runner drives, with a journal of every call, so the order of actions and frames shows.
class FakeGame {
  public:
    World world{1};
    std::vector<std::string> journal;
    int quits = 0;
    int steps = 0;
    bool quitRequested = false;
    bool paused = false;
    // Steps count up from 0, so -1 never matches and the fake asks to quit only when a test sets
    // this.
    int requestQuitAfterSteps = -1;

    FakeGame() {
        canvas_ = world.CreateObject("Canvas");
        auto* screen = canvas_->AddComponent<RectTransform>();
        screen->size = {720, 1280};
        // Pivot and anchor both sit at the corner, as the buttons' anchors do, so screen positions
        // are plain distances from 0, 0.
        screen->pivot = screen->anchor = {0, 0};
    }

    // Each button on a spot of its own along the bottom of the screen, unless placed at `spot`.
    Button* AddButton(const std::string& name, GameObject* parent = nullptr,
                      std::optional<glm::vec2> spot = {}) {
        GameObject* object = world.CreateObject(name, parent ? parent : canvas_);
        auto* rect = object->AddComponent<RectTransform>();
        rect->size = {50, 50};
        rect->anchor = {0, 0};
        // Buttons are 50 wide and placed 60 apart (x = 40, 100, 160), so neighbours never overlap
        // and cover each other. The argument of value_or is evaluated even when `spot` is given,
        // so a button placed by hand still uses up a place in the row.
        rect->SetScreenPosition(spot.value_or(glm::vec2(40.0f + 60.0f * static_cast<float>(buttons_++), 40)));
        auto* button = object->AddComponent<Button>();
        // Holds `this`, so the fake must not move while its buttons live; the name is copied
        // because the caller's string may be a temporary.
        button->AddListener([this, name] { journal.push_back("press " + name); });
        return button;
    }

    void Step(float seconds) {
        // An exact comparison: the runner has to pass the same float every frame, not a measured
        // or accumulated time.
        EXPECT_EQ(seconds, 1.0f / 60);
        journal.push_back("step " + std::to_string(steps++));
        world.Step(seconds);
        // The counter has already moved on here: with a limit of 2 the request comes at the end of
        // the entry "step 1".
        if (steps == requestQuitAfterSteps) quitRequested = true;
    }
    void Pause(bool paused) {
        // The parameter hides the member of the same name, hence `this->`.
        this->paused = paused;
        journal.push_back(paused ? "pause" : "resume");
    }
    bool Paused() const { return paused; }
    void Quit() {
        ++quits;
        journal.push_back("quit");
    }
    bool QuitRequested() const { return quitRequested; }
    GameObject& canvas() { return *canvas_; }
    GameObject* FindInterfaceObject(std::string_view name) const {
        // Compares the whole interface key, not the object's own name, and gives null when no key
        // fits. The keys carry const pointers, though the objects belong to this fake's own
        // mutable world, so the cast is sound.
        for (const InterfaceKey& k : InterfaceKeys(*canvas_))
            if (k.key == name) return const_cast<GameObject*>(k.object);
        return nullptr;
    }

  private:
    GameObject* canvas_;
    int buttons_ = 0;
};

class HeadlessRunnerTest : public ::testing::Test {
  protected:
    // The order of these members matters: the runner is built from the game and the clock, so both
    // must be declared before it and outlive it.
    FakeGame game;
    ManualClock clock{MakeLocalDateTime(2026, 5, 1, 12, 0, 0)};
    BasicHeadlessRunner<FakeGame> runner{game, clock};

    static Script Read(const std::string& text) {
        // The name given here is what error messages start with, as in "script.txt:2:". A failed
        // parse is recorded and an empty script returned, because a fatal assertion cannot be used
        // in a function that returns a value.
        ScriptParseResult parsed = ParseScript(text, "script.txt");
        EXPECT_TRUE(parsed.script) << parsed.error;
        return parsed.script.value_or(Script{});
    }

    HeadlessRunSummary Run(const std::string& text, double seconds) {
        const Script script = Read(text);
        // Any script handed to this helper must pass the check first, even when its lines will
        // fall after the end of the run. No final screenshot is asked for.
        EXPECT_EQ(runner.Check(script, std::nullopt), std::nullopt);
        return runner.Run(script, seconds, std::nullopt);
    }
};

TEST(HeadlessFrames, FrameCountIsSecondsTimesSixtyRounded) {
    EXPECT_EQ(FrameCountFor(0), 0);
    EXPECT_EQ(FrameCountFor(1), 60);
    EXPECT_EQ(FrameCountFor(600), 36000);
    EXPECT_EQ(FrameCountFor(0.1), 6);
    // 0.0249 * 60 = 1.494 rounds down to 1, 0.0084 * 60 = 0.504 rounds up to 1, and 0.008 * 60 =
    // 0.48 gives no frame at all.
    EXPECT_EQ(FrameCountFor(0.0249), 1);
    EXPECT_EQ(FrameCountFor(0.0084), 1);
    EXPECT_EQ(FrameCountFor(0.008), 0);
}

TEST(HeadlessFrames, AnActionIsDueAtTheFirstFrameStartingAtOrAfterIt) {
    struct Case {
        double time;
        int64_t firstFrame;
    };
    // The first frame is the time times sixty, rounded up: 0.001 s gives 0.06 and so frame 1, 1.01
    // s gives 60.6 and so frame 61. Times that lie on a frame's start, such as 0.1 or 0.7, must
    // not slip to the next frame through floating-point error.
    for (const Case& c : {Case{0, 0}, Case{0.001, 1}, Case{1.0 / 60, 1}, Case{0.1, 6}, Case{0.7, 42},
                          Case{1, 60}, Case{1.01, 61}, Case{599.99, 36000}}) {
        ScriptAction action;
        action.time = c.time;
        // Frame 0 has no frame before it, so the "not yet due" half is skipped there.
        EXPECT_FALSE(c.firstFrame > 0 && IsDueBefore(action, c.firstFrame - 1)) << c.time;
        EXPECT_TRUE(IsDueBefore(action, c.firstFrame)) << c.time;
    }
}

TEST(HeadlessFrames, TheClockStartsAtWholeSeconds) {
    const LocalDateTime noon = MakeLocalDateTime(2026, 5, 1, 12, 0, 0);
    // One microsecond short of the next second still truncates down, not to the nearest.
    EXPECT_EQ(TruncateToWholeSeconds(noon + TimeSpan{999'999}), noon);
    EXPECT_EQ(SimulatedClockStart(noon), noon);
    // Without a given start the value differs from run to run, so only its lack of a fraction can
    // be checked.
    EXPECT_EQ(SimulatedClockStart(std::nullopt).ticks % TimeSpan::kMicrosPerSecond, 0);
}

TEST_F(HeadlessRunnerTest, ActionsRunBeforeTheFrameTheyAreDueIn) {
    game.AddButton("carUpgradeButton");
    game.AddButton("clickerButton");
    // 0.02 s is 1.2 frames, so those two lines wait for frame 2 and keep their order in the
    // script.
    const HeadlessRunSummary summary =
        Run("0 press carUpgradeButton\n0.02 tap\n0.02 pause\n0.05 resume\n1 tap\n", 0.05);
    // 0.05 s is the start of frame 3, which a run of 0.05 s never steps: "resume" stays unplayed.
    EXPECT_EQ(game.journal, (std::vector<std::string>{"press carUpgradeButton", "step 0", "step 1",
                                                      "press clickerButton", "pause", "step 2", "quit"}));
    EXPECT_EQ(summary.frames, 3);
    EXPECT_EQ(summary.time, 0.05);
    EXPECT_FALSE(summary.quitByScript);
}

TEST_F(HeadlessRunnerTest, QuitLineEndsTheRunAndTheGameQuitsOnce) {
    // Both lines fall due before frame 3, but the quit ends the run at once, so the pause after it
    // is never played.
    const HeadlessRunSummary summary = Run("0.05 quit\n0.05 pause\n", 10);
    EXPECT_EQ(game.journal, (std::vector<std::string>{"step 0", "step 1", "step 2", "quit"}));
    EXPECT_TRUE(summary.quitByScript);
    EXPECT_EQ(summary.frames, 3);
    EXPECT_EQ(runner.frame(), 3);
    EXPECT_EQ(game.quits, 1);
}

TEST_F(HeadlessRunnerTest, TheGameAskingToQuitEndsTheRun) {
    // Ten seconds would be 600 frames; the request made during the second one stops the run there,
    // and the summary tells this apart from a script's own quit.
    game.requestQuitAfterSteps = 2;
    const HeadlessRunSummary summary = Run("", 10);
    EXPECT_EQ(game.journal, (std::vector<std::string>{"step 0", "step 1", "quit"}));
    EXPECT_TRUE(summary.quitByGame);
    EXPECT_EQ(game.quits, 1);
}

TEST_F(HeadlessRunnerTest, ZeroSecondsRunsNoFrameButStillQuits) {
    game.AddButton("clickerButton");
    // The tap is due at frame 0, but no frame is run, so it is not played. The button is still
    // needed for the script to pass the check.
    const HeadlessRunSummary summary = Run("0 tap", 0);
    EXPECT_EQ(game.journal, std::vector<std::string>{"quit"});
    EXPECT_EQ(summary.frames, 0);
}

TEST_F(HeadlessRunnerTest, HiddenAndUnusableButtonsIgnoreThePress) {
    // The check still finds an inactive button by name, so the press is accepted beforehand and
    // comes to nothing only when played.
    game.AddButton("hiddenButton")->gameObject().SetActive(false);
    Button* locked = game.AddButton("lockedButton");
    locked->interactable = false;
    Run("0 press hiddenButton\n0 press lockedButton\n", 1.0 / 60);
    EXPECT_EQ(game.journal, (std::vector<std::string>{"step 0", "quit"}));
    EXPECT_GT(locked->RefusalStrength(), 0) << "refused as a finger's tap is, with a shake";
}

TEST_F(HeadlessRunnerTest, APressGoesToWhatLiesInFrontOfTheNamedButton) {
    // The first two buttons are 50 wide and 10 apart, so they overlap and the one created later
    // lies in front. The third stands at x = 900 on a screen 720 wide, where a press reaches
    // nothing.
    game.AddButton("behind", nullptr, glm::vec2(300, 300));
    game.AddButton("inFront", nullptr, glm::vec2(310, 300));
    game.AddButton("offScreen", nullptr, glm::vec2(900, 300));
    LogCapture log;
    Run("0 press behind\n0 press inFront\n0 press offScreen\n", 1.0 / 60);
    EXPECT_EQ(game.journal, (std::vector<std::string>{"press inFront", "press inFront", "step 0", "quit"}));
    EXPECT_TRUE(log.Contains("script line 1: 'behind' is covered; the press lands on 'inFront'"));
}

TEST_F(HeadlessRunnerTest, TheWallClockFollowsGameTimeAndClockLines) {
    const LocalDateTime start = clock.Now();
    Run("", 600);
    // A frame is not a whole number of microseconds: adding a rounded 16667 for each of 36000
    // frames would end 12 ms late.
    EXPECT_EQ(clock.Now(), start + TimeSpan::FromSeconds(600));  // exact: no drift over 36000 frames
}

TEST_F(HeadlessRunnerTest, ClockLinesMoveTheWallClockAtOnce) {
    const LocalDateTime start = clock.Now();
    std::vector<LocalDateTime> seen;
    game.AddButton("probe")->AddListener([&] { seen.push_back(clock.Now()); });
    // The clock line comes before the press of the same moment, so the probe sees 0.5 + 3600
    // seconds. The second move brings the offset to 3600 - 7200.5 = -3600.5, which then stays for
    // the rest of the run.
    Run("0.5 clock +3600\n0.5 press probe\n1 clock -7200.5\n1 press probe\n", 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], start + TimeSpan::FromSeconds(3600.5));
    EXPECT_EQ(seen[1], start + TimeSpan::FromSeconds(1 - 3600.5));
    EXPECT_EQ(clock.Now(), start + TimeSpan::FromSeconds(2 - 3600.5));
}

struct CheckCase {
    std::string script;
    std::string error;
};

class HeadlessRunnerCheckTest : public HeadlessRunnerTest, public ::testing::WithParamInterface<CheckCase> {
  protected:
    void SetUp() override {
        // Serves the "0 tap" that the test puts before every case; without it that line would be
        // refused first.
        game.AddButton("clickerButton");
        GameObject* car = game.world.CreateObject("carUpgradeButton", &game.canvas());
        car->AddComponent<Button>();
        // Two objects named Price make the bare name ambiguous. With its parent the name is
        // unique, but the object found holds a text and no button.
        game.world.CreateObject("Price", car)->AddComponent<Text>();
        GameObject* gate = game.world.CreateObject("gateUpgradeButton", &game.canvas());
        game.world.CreateObject("Price", gate)->AddComponent<Text>();
    }
};

TEST_P(HeadlessRunnerCheckTest, RefusesBeforeTheFirstFrame) {
    const Script script = Read("0 tap\n" + GetParam().script);
    EXPECT_EQ(runner.Check(script, std::nullopt), GetParam().error);
    EXPECT_TRUE(game.journal.empty());
}

// No hook or handler is set in these cases, which is why adverts, debug options, screenshots and
// dumps are refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, HeadlessRunnerCheckTest,
    ::testing::Values(
        CheckCase{"1 press nothingHere", "script.txt:2: no interface object is named 'nothingHere'"},
        CheckCase{"1 press Price",
                  "script.txt:2: 'Price' stands more than once in the interface; name it as Parent/Price"},
        CheckCase{"1 press carUpgradeButton/Price", "script.txt:2: 'carUpgradeButton/Price' is not a button"},
        CheckCase{"1 press carUpgradeButton\n2 advert finish",
                  "script.txt:3: adverts are not available in this build"},
        CheckCase{"\n\n4 debug AddMoney", "script.txt:4: debug options are not available in this build"},
        CheckCase{"1 screenshot a.png", "script.txt:2: screenshots need the window build"},
        CheckCase{"1 dump a.json", "script.txt:2: state dumps are not available here"},
        // Six moves of about 317 years reach year 125; the seventh would pass year 1.
        CheckCase{"1 clock -10000000000\n1 clock -10000000000\n1 clock -10000000000\n1 clock -10000000000\n"
                  "1 clock -10000000000\n1 clock -10000000000\n1 clock -10000000000\n",
                  "script.txt:8: the clock would leave the calendar (years 1 to 9999)"}));

TEST_F(HeadlessRunnerTest, StepsAndActionsFromOutsideTakeTheirPlaceAmongTheScriptsLines) {
    game.AddButton("clickerButton");
    const Script script = Read("0.02 pause\n");
    runner.Load(script);
    // The argument is the frame to reach, not a number of frames to add: 1 and later 3 make three
    // steps in all.
    EXPECT_TRUE(runner.AdvanceTo(1));
    ScriptAction tap;
    tap.kind = ScriptActionKind::Tap;
    // Performed at once, between frames 0 and 1, whatever the script still holds.
    EXPECT_TRUE(runner.Perform(tap).pressed);
    EXPECT_TRUE(runner.AdvanceTo(3));
    EXPECT_FALSE(runner.Perform(tap).pressed) << "paused";
    ScriptAction quit;
    quit.kind = ScriptActionKind::Quit;
    EXPECT_TRUE(runner.Perform(quit).quit);
    EXPECT_TRUE(runner.over());
    // Once over, the runner steps no further, and the frame count stays at 3.
    EXPECT_FALSE(runner.AdvanceTo(10));
    const HeadlessRunSummary summary = runner.Finish(std::nullopt);
    EXPECT_EQ(game.journal, (std::vector<std::string>{"step 0", "press clickerButton", "step 1", "pause",
                                                      "step 2", "quit"}));
    EXPECT_TRUE(summary.quitByScript);
    EXPECT_EQ(summary.frames, 3);
    EXPECT_EQ(game.quits, 1);
}

TEST_F(HeadlessRunnerTest, DumpLinesWriteWhatTheStateHookMakesAtTheirMoment) {
    // Takes the time and frame from the runner and the step count from the game, so the file shows
    // whether the two agree.
    runner.stateHook = [](FakeGame& g, double time, int64_t frame) {
        nlohmann::ordered_json state;
        state["steps"] = g.steps;
        state["time"] = time;
        state["frame"] = frame;
        return state;
    };
    EXPECT_EQ(runner.Check(Read("1 dump /no/such/folder/a.json"), std::nullopt),
              "script.txt:1: folder '/no/such/folder' does not exist");
    const std::string file = ::testing::TempDir() + "/runner-dump.json";
    // A file left by an earlier run would otherwise pass for one written now.
    std::filesystem::remove(file);
    const HeadlessRunSummary summary = Run("0.5 dump " + file + "\n", 1);
    EXPECT_TRUE(summary.failures.empty());
    std::ifstream in(file);
    const nlohmann::json written = nlohmann::json::parse(in);
    // 0.5 s is frame 30, and the dump is made before that frame, after steps 0 to 29.
    EXPECT_EQ(written["steps"], 30);
    EXPECT_EQ(written["time"], 0.5);
    EXPECT_EQ(written["frame"], 30);
}

TEST_F(HeadlessRunnerTest, TapNeedsTheTapButton) {
    EXPECT_EQ(runner.Check(Read("# no tap button here\n3 tap"), std::nullopt),
              "script.txt:2: no interface object is named 'clickerButton'");
}

TEST_F(HeadlessRunnerTest, AFinalScreenshotNeedsTheHook) {
    // The final screenshot comes from outside the script, so its refusal names no line.
    EXPECT_EQ(runner.Check(Script{}, std::string("end.png")), "screenshots need the window build");
}

TEST_F(HeadlessRunnerTest, HandlersAndHooksTakeOverWhatTheBuildLacks) {
    std::vector<std::string> handled;
    runner.advertHandler = [&](FakeGame& g, const ScriptAction& a) {
        handled.push_back("advert " + std::to_string(static_cast<int>(a.advert)) + " at step " +
                          std::to_string(g.steps));
    };
    runner.debugHandler = [&](FakeGame&, const ScriptAction& a) {
        handled.push_back("debug " + a.name + "=" + *a.value);
    };
    runner.screenshotHook = [&](FakeGame&, const std::string& file, std::string& why) {
        handled.push_back("picture " + file);
        // The hook reports failure by returning false and gives the reason through `why`. The run
        // goes on, and the reason ends up in the summary's failures.
        if (file == "broken.png") why = "cannot write 'broken.png': the disk is full (0 KB free)";
        return file != "broken.png";
    };
    const Script script = Read("0 advert skip\n0.02 debug Level 20\n0.02 screenshot broken.png\n");
    ASSERT_EQ(runner.Check(script, std::string("end.png")), std::nullopt);
    // The run has three frames: the advert comes before the first, the debug line and the broken
    // picture before the third, and the final picture after the last.
    const HeadlessRunSummary summary = runner.Run(script, 0.05, std::string("end.png"));
    EXPECT_EQ(handled, (std::vector<std::string>{"advert 1 at step 0", "debug Level=20", "picture broken.png",
                                                 "picture end.png"}));
    EXPECT_EQ(summary.failures, std::vector<std::string>{
                                    "screenshot: cannot write 'broken.png': the disk is full (0 KB free)"});
}

}  // namespace
}  // namespace tk
