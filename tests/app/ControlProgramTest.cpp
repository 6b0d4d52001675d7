/*
 * Runs the built program as a separate process, feeds it a text of commands and parses what it
 * prints as one JSON answer per line, so a test can match answers to commands by position. Clock,
 * seed and events are fixed for these runs, which makes two of them comparable down to the bytes
 * of their state dumps. The tests hold a session against a script making the same moves, check how
 * steps add up and how refusals read, and cover the ways a session ends: quit, end of input, or
 * the game ending itself.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ControlSession.h"
#include "app/ProgramRun.h"

// The --control protocol from outside: the built program fed commands on standard input.
namespace tk {
namespace {

using app_testing::ProgramRun;
using app_testing::ReadFile;
using app_testing::RunTollkeeper;
using app_testing::TempFolder;
using app_testing::WriteFile;
using nlohmann::json;

class ControlProgramTest : public ::testing::Test {
  protected:
    TempFolder scratch;
    // Shared by Control and Script, since the comparison of their dumps needs both runs to start
    // alike. The clock also fixes the save time that a later test looks for.
    const std::vector<std::string> common{"--clock", "2026-05-01T12:00:00", "--seed", "4", "--events", "off"};

    // `data` names a folder inside the scratch folder, so runs given different names keep separate
    // stores, while a later run given the same folder finds what the earlier one saved. All of
    // `commands` is handed over at once, and its end is the end of the input.
    ProgramRun Control(const std::string& data, const std::string& commands,
                       std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--data-dir", scratch / data, "--control", "-"};
        args.insert(args.end(), common.begin(), common.end());
        args.insert(args.end(), more.begin(), more.end());
        return RunTollkeeper(scratch, args, commands);
    }

    ProgramRun Script(const std::string& data, const std::string& text, std::vector<std::string> more) {
        WriteFile(scratch / (data + ".script"), text);
        std::vector<std::string> args{"--data-dir", scratch / data, "--headless", "--script",
                                      scratch / (data + ".script")};
        args.insert(args.end(), common.begin(), common.end());
        args.insert(args.end(), more.begin(), more.end());
        return RunTollkeeper(scratch, args);
    }

    // A line that is not JSON, even a blank one, makes json::parse throw and so fails the test.
    // Empty output gives an empty list, which is why callers check the size before indexing.
    static std::vector<json> Answers(const std::string& out) {
        std::vector<json> answers;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) answers.push_back(json::parse(line));
        return answers;
    }
};

TEST_F(ControlProgramTest, TheMovesOfAScriptSentOneByOneEndInTheSameState) {
    // Script times count from the start of the run, while control steps are relative: 45, then 15
    // to 60, 60 to 120 and 30 to 150. The quit at 150 comes before the 200 seconds are up.
    const ProgramRun script = Script("script",
                                     "45 press carUpgradeButton\n45 tap\n60 pause\n120 resume\n150 dump " +
                                         scratch / "script-150.json" + "\n150 quit\n",
                                     {"--seconds", "200", "--dump-state", scratch / "script-end.json"});
    ASSERT_EQ(script.status, 0) << script.err;

    const ProgramRun control =
        Control("control",
                "step 45\npress carUpgradeButton\ntap\nstep 15\npause\nstep 60\nresume\n"
                "step 30\ndump " +
                    scratch / "control-150.json" + "\nquit\n",
                {"--dump-state", scratch / "control-end.json"});
    ASSERT_EQ(control.status, 0) << control.err;
    EXPECT_EQ(control.err, "");

    const std::vector<json> answers = Answers(control.out);
    // One answer for each of the ten commands, with the four steps at indexes 0, 3, 5 and 7. The
    // step at index 5 is made while paused and still takes the time from 60 to 120.
    ASSERT_EQ(answers.size(), 10u) << control.out;
    for (const json& a : answers) EXPECT_EQ(a["ok"], true) << a;
    std::vector<double> stepTimes;
    for (std::size_t i : {0, 3, 5, 7}) stepTimes.push_back(answers[i]["time"]);
    EXPECT_EQ(stepTimes, (std::vector<double>{45, 60, 120, 150}));
    EXPECT_EQ(answers[1]["pressed"], true) << "the first car upgrade is bought with the first tolls";
    EXPECT_EQ(answers[5]["paused"], true);
    EXPECT_EQ(answers[9]["ended"], true);
    EXPECT_FALSE(answers[8].contains("ended"));

    const std::string scriptEnd = ReadFile(scratch / "script-end.json");
    // Two empty texts would compare equal and prove nothing.
    ASSERT_FALSE(scriptEnd.empty());
    EXPECT_EQ(ReadFile(scratch / "control-end.json"), scriptEnd);
    const std::string scriptMid = ReadFile(scratch / "script-150.json");
    EXPECT_EQ(json::parse(scriptMid)["time"], 150);
    EXPECT_EQ(ReadFile(scratch / "control-150.json"), scriptMid);
}

TEST_F(ControlProgramTest, StateAnswersWithTheDumpAndShortStepsAddUpAsOneLongOne) {
    std::string commands;
    // At 60 frames a second each step is 0.6 of a frame. Rounding every step up by itself would
    // end at frame 100, so the fractions have to carry over from step to step.
    for (int i = 0; i < 100; ++i) commands += "step 0.01\n";
    commands += "state\n";
    const ProgramRun run = Control("data", commands);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<json> answers = Answers(run.out);
    ASSERT_EQ(answers.size(), 101u);
    EXPECT_EQ(answers[0]["frame"], 1);
    EXPECT_EQ(answers[99]["frame"], 60) << "a hundredth of a second a hundred times is one second";
    const json& state = answers[100]["state"];
    EXPECT_EQ(state["time"], 1);
    EXPECT_EQ(state["frame"], 60);
    EXPECT_TRUE(state.contains("scenes") && state.contains("interface")) << "the whole dump";
}

TEST_F(ControlProgramTest, ABadCommandIsRefusedAndTheSessionGoesOnUntilTheInputEnds) {
    struct Case {
        std::string command, error;
    };
    // Errors are compared as whole texts, so a change of wording in the program must be made here
    // too. The last command is one byte over the limit.
    const std::vector<Case> cases{
        {"jump", "unknown action 'jump'"},
        {"3 tap", "commands take no time: each runs at once (step moves the time)"},
        {"step", "step needs a number of seconds, not ''"},
        {"step -1", "step needs a number of seconds, not '-1'"},
        {"step 1e3", "step needs a number of seconds, not '1e3'"},
        {"step 2000000000", "a run lasts at most 1000000000 seconds"},
        {"state now", "state takes nothing after it"},
        {"press nothingHere", "no interface object is named 'nothingHere'"},
        {"press", "press needs a button name"},
        {"debug Level many", "debug Level needs a whole number, such as debug Level 20"},
        {"dump -", "dump - would write into the answers; state answers with the dump"},
        {"dump /no/such/folder/x.json", "folder '/no/such/folder' does not exist"},
        {std::string(kMaxControlLineBytes + 1, 'x'), "a command is at most 65536 bytes"},
    };
    // Neither of these lines may produce an answer, or every index below would be off from its
    // case.
    std::string commands = "# a comment, and a blank line, go unanswered\n\n";
    for (const Case& c : cases) commands += c.command + "\n";
    commands += "step 1\n";  // and no quit: the end of the input ends the run
    const ProgramRun run = Control("data", commands);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<json> answers = Answers(run.out);
    ASSERT_EQ(answers.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Cut to 40 characters because the longest command would flood the failure message.
        EXPECT_EQ(answers[i]["ok"], false) << cases[i].command.substr(0, 40);
        EXPECT_EQ(answers[i]["error"], cases[i].error) << cases[i].command.substr(0, 40);
    }
    EXPECT_EQ(answers.back()["time"], 1) << "nothing refused moved the game";

    // The end of the input quit the game as the window's close does: it saved.
    const ProgramRun exported =
        RunTollkeeper(scratch, {"--data-dir", scratch / "data", "--export-save", "-"});
    // The entry scene_0 is a string that itself holds JSON, so the time is searched for as text:
    // the 12:00:00 start plus the single one-second step.
    EXPECT_NE(json::parse(exported.out)["scene_0"].get<std::string>().find(
                  "\"lastOnline\":\"05/01/2026 12:00:01\""),
              std::string::npos)
        << exported.out;
}

TEST_F(ControlProgramTest, TheLinesOfAScriptRunAsTheStepsPassTheirTimes) {
    WriteFile(scratch / "s.txt", "10 pause\n");
    // The first step stops at 9, short of the pause at 10, and the second passes it on the way to
    // 11. The script's own line gets no answer.
    const ProgramRun run = Control("data", "step 9\nstep 2\n", {"--script", scratch / "s.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<json> answers = Answers(run.out);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["paused"], false);
    EXPECT_EQ(answers[1]["paused"], true);
}

TEST_F(ControlProgramTest, AGameThatEndsItselfEndsTheSession) {
    // The reset ends the run, so its own answer carries `ended` and the step after it gets none.
    const ProgramRun run = Control("data", "step 1\ndebug ResetGameData_REQUIRES_RESTART\nstep 5\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<json> answers = Answers(run.out);
    ASSERT_EQ(answers.size(), 2u) << "nothing is read after the end";
    EXPECT_EQ(answers[1]["ended"], true);
}

}  // namespace
}  // namespace tk
