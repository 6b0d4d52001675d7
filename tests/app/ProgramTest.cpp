/*
 * Starts the built binary as a child process and judges it by its exit status, its two output
 * streams, and the JSON it dumps or exports. Every data directory name used here is a separate
 * saved game inside the test's own scratch folder, so two runs share state only when given the
 * same name. A headless run prints its end state as a dump; a later export from the same directory
 * shows what that run left on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"
#include "core/PlayerData.h"
#include "core/SceneData.h"
#include "platform/RecordJson.h"

// The whole program from outside: the built binary, a fresh data folder, a script, the dump.
namespace tk {
namespace {

using app_testing::ProgramRun;
using app_testing::RunTollkeeper;
using app_testing::TempFolder;
using app_testing::WriteFile;
using nlohmann::ordered_json;

// gtest builds a new fixture for every test, so a saved game never carries over from one test to
// the next.
class ProgramTest : public ::testing::Test {
  protected:
    TempFolder scratch;

    // `dataDir` is a bare name, which is placed under `scratch` here. `args` is taken by value, so
    // the added option pair doesn't reach the caller's vector, which can be passed again for a
    // second run.
    ProgramRun Tollkeeper(const std::string& dataDir, std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", scratch / dataDir});
        return RunTollkeeper(scratch, args);
    }

    // Returns the path of a new script file. The counter is static and only goes up, so two
    // scripts in one test get different files.
    std::string Script(const std::string& text) {
        static int scripts = 0;
        const std::string file = scratch / ("script" + std::to_string(++scripts) + ".txt");
        WriteFile(file, text);
        return file;
    }

    // The clock is fixed so that saved dates can be checked to the second. ASSERT_* works only in
    // functions returning void, hence EXPECT_EQ for the status here. Output is parsed only after
    // status 0, since parse throws on text that isn't JSON.
    ordered_json Dump(const std::string& dataDir, std::vector<std::string> args) {
        args.insert(args.end(), {"--headless", "--clock", "2026-05-01T12:00:00", "--dump-state", "-"});
        const ProgramRun run = Tollkeeper(dataDir, args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.status == 0 ? ordered_json::parse(run.out) : ordered_json::object();
    }
};

TEST_F(ProgramTest, TheSameRunGivesTheSameDumpByteForByte) {
    const std::string script = Script(
        "# a little of everything\n1 tap\n1.5 tap\n30 press carUpgradeButton\n"
        "31 pause\n32 resume\n40 clock +3600\n45 press cityPanelButton\n");
    // Seed and start clock are both pinned: left open, either could make the two dumps differ.
    const std::vector<std::string> args{
        "--headless",          "--seconds", "90",   "--seed",       "7", "--clock",
        "2026-05-01T12:00:00", "--script",  script, "--dump-state", "-"};
    // Two folders, because a second run in "a" would start from the save the first one left there.
    const ProgramRun first = Tollkeeper("a", args);
    const ProgramRun second = Tollkeeper("b", args);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    // Compares the raw text, so key order, spacing and number formatting must match too.
    EXPECT_EQ(first.out, second.out);

    // ordered_json keeps the keys in the order of the text; plain nlohmann::json sorts them, and
    // the order check below would mean nothing.
    const ordered_json dump = ordered_json::parse(first.out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : dump.items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{
                  "time",     "frame",          "shownScene", "scenes",         "playerData", "multipliers",
                  "tutorial", "upgrades",       "camera",     "mapSelection",   "boosters",   "offlinePopUp",
                  "city",     "ambientTraffic", "income",     "playerSettings", "focus",      "screen",
                  "density",  "lanes",          "interface"}));
    // Time counts the simulated seconds: neither the pause from 31 to 32 nor the clock jump of
    // 3600 changes the 90. At 60 frames a second that makes 90 * 60 = 5400 frames.
    EXPECT_EQ(dump["time"], 90.0);
    EXPECT_EQ(dump["frame"], 5400);
    EXPECT_EQ(dump["shownScene"], 0);
    EXPECT_EQ(dump["scenes"].size(), 3u);
}

TEST_F(ProgramTest, AFreshGameEarnsAndSavesEveryRecord) {
    const ProgramRun shortRun =
        Tollkeeper("short", {"--headless", "--seconds", "60", "--seed", "7", "--dump-state", "-"});
    const ProgramRun run =
        Tollkeeper("fresh", {"--headless", "--seconds", "600", "--seed", "7", "--dump-state", "-"});
    ASSERT_EQ(shortRun.status, 0) << shortRun.err;
    ASSERT_EQ(run.status, 0) << run.err;
    const ordered_json early = ordered_json::parse(shortRun.out);
    const ordered_json dump = ordered_json::parse(run.out);
    EXPECT_GT(dump["scenes"][0]["money"].get<double>(), early["scenes"][0]["money"].get<double>());
    EXPECT_GT(early["scenes"][0]["money"].get<double>(), 0.0);
    // Folds level and points into one number in which the level outweighs any currentXP below 1e9:
    // level 2 with 0 points gives 2000000000, more than level 1 with 500, which gives 1000000500.
    // At level 1, the check against 1e9 therefore needs some points earned.
    const auto experience = [](const ordered_json& d) {
        return d["playerData"]["level"].get<int>() * 1e9 + d["playerData"]["currentXP"].get<double>();
    };
    EXPECT_GT(experience(dump), experience(early));
    EXPECT_GT(experience(early), 1e9);

    // Exports from "fresh", the folder of the 600 second run, because `dump` is compared with this
    // save below.
    const ProgramRun exported = Tollkeeper("fresh", {"--export-save", "-"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const nlohmann::json save = nlohmann::json::parse(exported.out);
    // Each stored value is a JSON string that itself holds JSON text. The assertions stop the test
    // here if one is absent or of another type, before get<std::string>() is called on it.
    for (const char* key : {"scene_0", "scene_1", "scene_2", "playerData"}) {
        ASSERT_TRUE(save.contains(key)) << key << " missing from " << exported.out;
        ASSERT_TRUE(save[key].is_string()) << key;
    }
    // The stored form is the record's own JSON: one line, members in declaration order. The dump is
    // written after the game quit and saved, so the two must agree field for field.
    for (int i = 0; i < 3; ++i) {
        // The dump's object is read into a record and written out again, which brings it to the
        // stored form; only then can the two be compared as text.
        SceneData scene;
        ASSERT_TRUE(ReadRecordJson(dump["scenes"][i].dump(), scene).ok);
        EXPECT_EQ(save["scene_" + std::to_string(i)].get<std::string>(), ToRecordJson(scene)) << i;
    }
    PlayerData player;
    ASSERT_TRUE(ReadRecordJson(dump["playerData"].dump(), player).ok);
    EXPECT_EQ(save["playerData"].get<std::string>(), ToRecordJson(player));
    // rfind with position 0 tests for a prefix: it gives 0 if the text starts with it and npos
    // otherwise. The second scene is still locked and without money.
    EXPECT_EQ(save["scene_1"].get<std::string>().rfind("{\"money\":0,\"isUnlocked\":false,", 0), 0u)
        << save["scene_1"];
}

TEST_F(ProgramTest, PressAndTapReachTheGame) {
    // The dump shows only the end state, so the tap comes half a second, or 30 frames, before it,
    // and its multiplier is read while still active.
    const ordered_json dump =
        Dump("d", {"--seconds", "120", "--script", Script("100 press carUpgradeButton\n119.5 tap\n")});
    EXPECT_EQ(dump["scenes"][0]["carSpeedLevel"], 1);
    EXPECT_EQ(dump["multipliers"]["clickMultActive"], true);
    EXPECT_EQ(dump["multipliers"]["finalMultiplier"], 2.0);
}

// Keys in a script reach the game as the window's do; a finger's press takes the focus away, and a
// paused game takes no key.
TEST_F(ProgramTest, KeysReachTheGameAndAPressTakesTheFocusAway) {
    // The script's own dump line catches the state at 2 seconds in a file, right after Tab at the
    // same time; the dump on standard output shows the end of the run.
    const std::string tabbed = scratch / "tabbed.json";
    const ordered_json dump =
        Dump("d", {"--seconds", "10", "--script",
                   Script("2 key Tab\n2 dump " + tabbed +
                          "\n3 press cameraButton\n4 key Space\n5 pause\n5 key Space\n6 resume\n")});
    std::ifstream in(tabbed);
    const ordered_json atTab = ordered_json::parse(in);
    EXPECT_TRUE(atTab["focus"].is_string());
    EXPECT_EQ(atTab["interface"]["focusRing"]["shown"], true);
    EXPECT_EQ(dump["focus"], nullptr);
    EXPECT_EQ(dump["interface"]["focusRing"]["shown"], false);
    // Space at 4 makes the one tap; the Space at 5 follows the pause of the same second and must
    // not count.
    EXPECT_EQ(dump["tutorial"]["taps"], 1) << "space tapped once: not while paused";
    EXPECT_EQ(dump["camera"]["framing"], "City");
}

TEST_F(ProgramTest, AQuitLineEndsTheRunAndTheGameIsSaved) {
    // Quit at 5 cuts the 600 seconds short: 5 * 60 = 300 frames.
    const ordered_json dump = Dump("d", {"--seconds", "600", "--script", Script("5 quit\n")});
    EXPECT_EQ(dump["time"], 5.0);
    EXPECT_EQ(dump["frame"], 300);
    const ProgramRun exported = Tollkeeper("d", {"--export-save", "-"});
    const nlohmann::json save = nlohmann::json::parse(exported.out);
    ASSERT_TRUE(save.contains("scene_0")) << exported.out;
    // The clock starts at 12:00:00 in Dump, so a save on quitting is stamped five seconds later.
    // The stored date has the month first.
    EXPECT_NE(save["scene_0"].get<std::string>().find("\"lastOnline\":\"05/01/2026 12:00:05\""),
              std::string::npos)
        << save["scene_0"];
}

TEST_F(ProgramTest, SwitchesFromTheCommandLineReachTheGame) {
    const ordered_json dump = Dump("d", {"--seconds", "1", "--no-ads", "--always-x2"});
    EXPECT_EQ(dump["multipliers"]["isNoAdsActive"], true);
    EXPECT_EQ(dump["multipliers"]["isAlwaysX2"], true);
}

struct RefusedScript {
    std::string script;
    std::string error;
};

// Takes WithParamInterface rather than TestWithParam, which would bring in ::testing::Test a
// second time beside ProgramTest's.
class ProgramScriptRefusalTest : public ProgramTest, public ::testing::WithParamInterface<RefusedScript> {};

TEST_P(ProgramScriptRefusalTest, StopsBeforeTheFirstFrame) {
    // The good tap comes first so that a program checking lines only as it reached them would
    // already have played part of the game.
    const std::string file = Script("0 tap\n" + GetParam().script);
    const ProgramRun run = Tollkeeper("d", {"--headless", "--script", file, "--dump-state", "-"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("tollkeeper: " + file + GetParam().error), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    // Nothing ran, so nothing was saved.
    EXPECT_EQ(Tollkeeper("d", {"--export-save", "-"}).out, "{}\n");
}

// The first two rows are wrong as text alone; the others depend on the interface's objects and the
// debug options, yet must be refused just as early. 99999999999 is all digits but beyond a 32-bit
// int, and gets the same message as a word.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProgramScriptRefusalTest,
    ::testing::Values(
        RefusedScript{"3 jump", ":2: unknown action 'jump'"},
        RefusedScript{"3 tap\n2 tap", ":3: times must not go backwards"},
        RefusedScript{"1 press noSuchButton", ":2: no interface object is named 'noSuchButton'"},
        RefusedScript{"1 press Price", ":2: 'Price' stands more than once in the interface"},
        RefusedScript{"1 press moneyLabel", ":2: 'moneyLabel' is not a button"},
        RefusedScript{"1 press carUpgradeButton/Title", ":2: 'carUpgradeButton/Title' is not a button"},
        RefusedScript{"1 debug AddMoneyy", ":2: no debug option is named 'AddMoneyy'"},
        RefusedScript{"1 debug Level twenty", ":2: debug Level needs a whole number"},
        RefusedScript{"1 debug Level 99999999999", ":2: debug Level needs a whole number"},
        RefusedScript{"1 debug NoAds maybe", ":2: debug NoAds needs true or false"},
        RefusedScript{"1 debug AddMoney 5", ":2: debug AddMoney takes no value, found '5'"}));

#if TK_HAS_WINDOW
TEST_F(ProgramTest, TheSimulatorTakesAScreenshotWithoutADisplay) {
    const ProgramRun run =
        Tollkeeper("d", {"--headless", "--seconds", "1", "--screenshot", scratch / "shot.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream png(scratch / "shot.png", std::ios::binary);
    // A PNG file starts with one non-letter byte and then the letters PNG, hence the offset of 1.
    // The zeroed array makes the comparison fail cleanly if nothing could be read.
    char magic[8] = {};
    png.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}
#else
// The same command line as in the window build, here refused with status 2, the status a bad
// script gets.
TEST_F(ProgramTest, AScreenshotNeedsTheWindowBuild) {
    const ProgramRun run =
        Tollkeeper("d", {"--headless", "--seconds", "1", "--screenshot", scratch / "shot.png"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("screenshots need the window build"), std::string::npos) << run.err;
}
#endif

}  // namespace
}  // namespace tk
