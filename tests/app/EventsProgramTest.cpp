/*
 * Runs the built program in a child process and checks the event lines it leaves behind, one JSON
 * object per line. Headless adds the headless flag and a fixed clock, then hands on to Tollkeeper,
 * which puts the data folder in front and returns exit status, output and errors. Data folders are
 * names under one scratch folder, so two runs with the same name share a save and an events file,
 * and a new name starts from nothing. The fixed clock makes the times in the event lines
 * predictable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"

// The event lines from outside: the built program, a data folder, --events.
namespace tk {
namespace {

using app_testing::ProgramRun;
using app_testing::ReadFile;
using app_testing::RunTollkeeper;
using app_testing::TempFolder;
using app_testing::WriteFile;
using nlohmann::json;

class EventsProgramTest : public ::testing::Test {
  protected:
    TempFolder scratch;

    // Takes the arguments by value because it inserts into them. Reusing a dataDir name within a
    // test continues on the store the earlier run left.
    ProgramRun Tollkeeper(const std::string& dataDir, std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", scratch / dataDir});
        return RunTollkeeper(scratch, args);
    }
    ProgramRun Headless(const std::string& dataDir, std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--clock", "2026-05-01T12:00:00"});
        return Tollkeeper(dataDir, args);
    }
    std::string Script(const std::string& text) {
        // The counter gives each script its own file, so a second script in one test does not
        // overwrite the first.
        static int scripts = 0;
        const std::string file = scratch / ("script" + std::to_string(++scripts) + ".txt");
        WriteFile(file, text);
        return file;
    }
    static std::vector<json> JsonLines(const std::string& text) {
        std::vector<json> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            EXPECT_NE(end, std::string::npos) << "unfinished last line";
            // EXPECT_NE does not stop the function. Without this break, npos + 1 would wrap to 0
            // and the loop would read the text from the start forever.
            if (end == std::string::npos) break;
            lines.push_back(json::parse(text.substr(start, end - start)));
            start = end + 1;
        }
        return lines;
    }
    static int CountLinesStartingWith(const std::string& text, const std::string& prefix) {
        int count = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            // Counts a prefix only where a line begins. Near the end of the text compare()
            // shortens the range, so a short last line simply does not match.
            if (text.compare(start, prefix.size(), prefix) == 0) ++count;
            const std::size_t end = text.find('\n', start);
            // Unlike JsonLines, a last line without a newline is accepted and has already been
            // counted.
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return count;
    }
};

TEST_F(EventsProgramTest, EventsGoToTheDataFolderAndEachRunAddsToThem) {
    const std::string script = Script("2 debug Level 15\n");
    ASSERT_EQ(Headless("d", {"--seconds", "3", "--script", script}).status, 0);
    ASSERT_EQ(Headless("d", {"--seconds", "1"}).status, 0);
    const std::vector<json> lines = JsonLines(ReadFile(scratch / "d/events.jsonl"));
    // One start line from each run and two lines for reaching level 15. The second run appends,
    // otherwise only its own start would be left.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (json{{"service", "app"}, {"time", "05/01/2026 12:00:00"}, {"activate", true}}));
    // The script acts at 2 s and the clock began at 12:00:00, hence 12:00:02.
    EXPECT_EQ(lines[1],
              (json{{"service", "design"}, {"time", "05/01/2026 12:00:02"}, {"id", "Player:Level:15"}}));
    EXPECT_EQ(lines[2], (json{{"service", "app"},
                              {"time", "05/01/2026 12:00:02"},
                              {"name", "fb_mobile_level_achieved"},
                              {"parameters", {{"fb_level", 15}}}}));
    EXPECT_EQ(lines[3]["activate"], true) << "the second run's start";
}

TEST_F(EventsProgramTest, EventsGoToStandardOutputToAnotherFileOrNowhere) {
    const ProgramRun toOutput = Headless("out", {"--seconds", "1", "--events", "-"});
    ASSERT_EQ(toOutput.status, 0) << toOutput.err;
    // A short run without a script gives just the start line. JsonLines parses every line, so
    // other text on standard output would fail here too.
    EXPECT_EQ(JsonLines(toOutput.out).size(), 1u) << toOutput.out;
    EXPECT_FALSE(std::filesystem::exists(scratch / "out/events.jsonl"));

    const std::string elsewhere = scratch / "elsewhere.jsonl";
    ASSERT_EQ(Headless("file", {"--seconds", "1", "--events", elsewhere}).status, 0);
    EXPECT_EQ(JsonLines(ReadFile(elsewhere)).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(scratch / "file/events.jsonl"));

    const ProgramRun off = Headless("off", {"--seconds", "1", "--events", "off"});
    ASSERT_EQ(off.status, 0) << off.err;
    EXPECT_TRUE(off.out.empty());
    EXPECT_FALSE(std::filesystem::exists(scratch / "off/events.jsonl"));
}

TEST_F(EventsProgramTest, AnEventsTargetThatCannotBeUsedIsRefusedBeforeTheRun) {
    const ProgramRun run = Headless("d", {"--events", scratch / "no/such/folder/events.jsonl"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--events: folder"), std::string::npos) << run.err;
    const ProgramRun folder = Headless("d", {"--events", scratch.Path().string()});
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find("is a folder, not a file"), std::string::npos) << folder.err;
    EXPECT_FALSE(std::filesystem::exists(scratch / "d")) << "nothing ran";
}

TEST_F(EventsProgramTest, AnEventsFileThatCannotBeWrittenIsLoggedOnceAndTheGameAndItsSaveGoOn) {
    const std::string script =
        Script("1 debug AddMoney\n2 press carUpgradeButton\n20 press carUpgradeButton\n");
    // A folder stands where the default events file belongs, so it cannot be opened for writing,
    // whatever rights the test runs with. Unlike a bad --events target, this must not stop the
    // run.
    std::filesystem::create_directories(scratch / "dir/events.jsonl");
    const ProgramRun blocked =
        Headless("dir", {"--verbose", "--seconds", "30", "--script", script, "--dump-state", "-"});
    ASSERT_EQ(blocked.status, 0) << blocked.err;
    EXPECT_EQ(CountLinesStartingWith(blocked.err, "events: "), 1) << blocked.err;
    // Both presses counted, the one at 20 s included, so the game kept playing after the events
    // failed.
    EXPECT_EQ(json::parse(blocked.out)["scenes"][0]["carSpeedLevel"], 2);
    const ProgramRun exported = Tollkeeper("dir", {"--export-save", "-"});
    // The scene record is a text inside the exported JSON, so its quotes arrive escaped as \". The
    // comma keeps 2 from matching 20.
    EXPECT_NE(exported.out.find("carSpeedLevel\\\":2,"), std::string::npos) << exported.out;

    // A full disk, likewise.
    if (std::filesystem::exists("/dev/full")) {
        // /dev/full opens normally and fails on writing, so this reaches a different failure than
        // the folder above.
        const ProgramRun full =
            Headless("full", {"--verbose", "--seconds", "30", "--script", script, "--events", "/dev/full"});
        ASSERT_EQ(full.status, 0) << full.err;
        EXPECT_EQ(CountLinesStartingWith(full.err, "events: "), 1) << full.err;
        EXPECT_NE(full.err.find("No space left"), std::string::npos) << full.err;
    }
}

TEST_F(EventsProgramTest, TheResetEndsTheRunCleanlyAndTheNextStartIsFresh) {
    const std::string play = Script("1 debug AddMoney\n2 press carUpgradeButton\n3 debug Level 20\n");
    ASSERT_EQ(Headless("d", {"--seconds", "5", "--script", play}).status, 0);
    // Makes sure there is a save to lose, otherwise the empty export after the reset would prove
    // nothing.
    ASSERT_NE(Tollkeeper("d", {"--export-save", "-"}).out, "{}\n");

    const std::string reset = Script("1 debug ResetGameData_REQUIRES_RESTART\n2 press carUpgradeButton\n");
    const ProgramRun wiped = Headless("d", {"--seconds", "60", "--script", reset, "--dump-state", "-"});
    EXPECT_EQ(wiped.status, 0) << wiped.err;
    // The reset comes at 1 s of the 60 asked for, so the press at 2 s is never reached.
    EXPECT_LT(json::parse(wiped.out)["time"].get<double>(), 1.1) << "the run ends at the reset";
    // Still empty after the run has closed: quitting did not write the old state back.
    EXPECT_EQ(Tollkeeper("d", {"--export-save", "-"}).out, "{}\n");

    const ProgramRun fresh = Headless("d", {"--seconds", "1", "--dump-state", "-"});
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    const json dump = json::parse(fresh.out);
    EXPECT_EQ(dump["playerData"]["level"], 1);
    EXPECT_EQ(dump["scenes"][0]["money"], 0.0);
    EXPECT_EQ(dump["scenes"][0]["carSpeedLevel"], 0);
}

}  // namespace
}  // namespace tk
