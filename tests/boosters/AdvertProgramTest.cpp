/*
 * Runs the whole program headless with a written script and judges the adverts by its exit status
 * and the JSON state it dumps to standard output. Run builds the command line and parses the dump,
 * and Running reduces that to the types of the boosters under way. A data folder name used again
 * in a later call carries the saved state over, and the clock argument then decides how much time
 * has passed in between. The check of a refused option value calls the command line parser
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/ProgramRun.h"

// The adverts of the simulator from outside: --adverts, the script's advert lines and the dump.
namespace tk {
namespace {

using app_testing::ProgramRun;
using app_testing::RunTollkeeper;
using app_testing::TempFolder;
using app_testing::WriteFile;
using nlohmann::ordered_json;

class AdvertProgramTest : public ::testing::Test {
  protected:
    TempFolder scratch;

    ordered_json Run(const std::string& dataDir, const std::string& script, std::vector<std::string> extra,
                     const std::string& seconds = "9", const std::string& clock = "2026-05-01T12:00:00") {
        // Keeps the scripts apart where one data folder is run several times, as "wall" is; the
        // script lies beside that folder, not in it.
        static int scripts = 0;
        const std::string file = scratch / (dataDir + std::to_string(++scripts) + ".script");
        WriteFile(file, script);
        std::vector<std::string> args{"--data-dir", scratch / dataDir, "--headless", "--seconds",
                                      seconds,      "--clock",         clock,        "--script",
                                      file,         "--dump-state",    "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramRun run = RunTollkeeper(scratch, args);
        // A gtest ASSERT needs a void function and this one returns the dump, so EXPECT reports
        // the failed run with its error text.
        EXPECT_EQ(run.status, 0) << run.err;
        return run.status == 0 ? ordered_json::parse(run.out) : ordered_json::object();
    }
    static std::vector<std::string> Running(const ordered_json& dump) {
        std::vector<std::string> out;
        for (const auto& b : dump["boosters"]["running"]) out.push_back(b["type"].get<std::string>());
        return out;
    }
};

TEST_F(AdvertProgramTest, TheDoubleMoneyAdvertEndsAsTheScriptOrTheCommandLineSays) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> extra;
        bool granted;
    };
    // The tap comes at 2 s and an advert left alone finishes 5 s later, so the 9 s run sees the
    // reward at about 7 s. In scriptFinish the script's own line at 2.5 s wins over the skip given
    // on the command line.
    const std::vector<Case> cases{
        {"default", "2 press doubleMoneyButton\n", {}, true},
        {"scriptSkip", "2 press doubleMoneyButton\n3 advert skip\n", {}, false},
        {"scriptFail", "2 press doubleMoneyButton\n3 advert fail\n", {}, false},
        {"scriptFinish", "2 press doubleMoneyButton\n2.5 advert finish\n", {"--adverts", "skip"}, true},
        {"flagSkip", "2 press doubleMoneyButton\n", {"--adverts", "skip"}, false},
        {"flagNever", "2 press doubleMoneyButton\n", {"--adverts", "never"}, false},
    };
    for (const Case& c : cases) {
        const ordered_json dump = Run(c.name, c.script, c.extra);
        EXPECT_EQ(Running(dump), c.granted ? std::vector<std::string>{"Gold2X"} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(dump["boosters"]["advert"]["showing"], false) << c.name;
    }
}

TEST_F(AdvertProgramTest, TheDumpShowsTheAdvertOnShowAndThePendingRequest) {
    // The run stops at 4 s, two seconds into a five second advert, so the card and the request
    // waiting on it are both still there to be dumped.
    const ordered_json dump = Run("showing", "2 press doubleMoneyButton\n", {}, "4");
    const ordered_json& advert = dump["boosters"]["advert"];
    EXPECT_EQ(advert["available"], true);
    EXPECT_EQ(advert["showing"], true);
    EXPECT_EQ(advert["placement"], "rewardedVideo");
    EXPECT_EQ(advert["pendingRewarded"], 2);
    EXPECT_EQ(dump["interface"]["advertCard"]["shown"], true);
}

TEST_F(AdvertProgramTest, ABoosterRunsOnAcrossRunsByTheWallClockAndIsGoneAfterItsEnd) {
    // With adverts off the double money starts at the tap: 500 s from 12:00:01.
    Run("wall", "1 press doubleMoneyButton\n", {"--no-ads"}, "2");
    // From 12:00:01 to 12:08:00 is 479 s, which leaves 21 of the 500 s, and 20 after this one
    // second run. The tolerance below takes in both ends, and the timer's text must begin with
    // 0:2.
    const ordered_json later = Run("wall", "", {}, "1", "2026-05-01T12:08:00");
    ASSERT_EQ(Running(later), std::vector<std::string>{"Gold2X"});
    EXPECT_NEAR(later["boosters"]["running"][0]["timeLeft"].get<double>(), 20.5, 0.51);
    EXPECT_EQ(later["multipliers"]["finalMoneyMultiplier"], 2.0);
    EXPECT_EQ(later["interface"]["timer1"]["text"].get<std::string>().substr(0, 3), "0:2");
    // The booster's end is 12:08:21, so this start comes one second after it.
    const ordered_json gone = Run("wall", "", {}, "1", "2026-05-01T12:08:22");
    EXPECT_TRUE(Running(gone).empty());
    EXPECT_EQ(gone["multipliers"]["finalMoneyMultiplier"], 1.0);
}

TEST_F(AdvertProgramTest, AnUnknownAdvertsValueIsRefused) {
    const CommandLineResult result = ParseCommandLine(std::vector<std::string>{"--adverts", "sometimes"});
    EXPECT_FALSE(result.options);
    EXPECT_EQ(result.exitStatus, kUsageExitStatus);
    EXPECT_NE(result.error.find("--adverts must be one of finish, skip, fail or never"), std::string::npos)
        << result.error;
    // never is no way for an advert to end, so it sets a flag of its own and leaves the choice of
    // ending empty.
    const CommandLineResult never = ParseCommandLine(std::vector<std::string>{"--adverts", "never"});
    ASSERT_TRUE(never.options);
    EXPECT_TRUE(never.options->advertsNever);
    EXPECT_FALSE(never.options->adverts);
}

}  // namespace
}  // namespace tk
