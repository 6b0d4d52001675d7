/*
 * Checks the command line at two levels: by calling ParseCommandLine directly, and by running the
 * program and reading its exit status and output streams. The direct tests rest on one contract:
 * an accepted line fills options, while help and a refusal both leave it empty and differ in
 * exitStatus, 0 against 2. Refusals are table-driven, each row pairing the arguments with the text
 * that the message has to contain. The program-level table is much shorter and adds what only a
 * real run can show, such as which stream is used and that no data folder appears.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ProgramRun.h"

namespace tk {
namespace {

using app_testing::RunTollkeeper;
using app_testing::TempFolder;

class CommandLineTest : public ::testing::Test {
  protected:
    TempFolder scratch;
    // Members are built in declaration order and this path comes from scratch, so scratch has to
    // stay above it.
    std::string existing = scratch / "exists.txt";

    // A --script or --import-save path that does not exist is refused, so the accepted command
    // lines need a real file.
    void SetUp() override { app_testing::WriteFile(existing, "0 tap\n"); }
};

TEST_F(CommandLineTest, NothingGivenMeansTheDefaults) {
    const CommandLineResult result = ParseCommandLine({});
    // An ASSERT, because the next line dereferences options and must not be reached when it is
    // empty.
    ASSERT_TRUE(result.options) << result.error;
    const ProgramOptions& o = *result.options;
    EXPECT_FALSE(o.dataDir);
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.seconds);
    EXPECT_EQ(o.seed, 0u);
    EXPECT_FALSE(o.clock);
    EXPECT_FALSE(o.HasSaveCommand());
    EXPECT_FALSE(o.noAds);
    EXPECT_FALSE(o.alwaysX2);
    EXPECT_FALSE(o.adGameId);
}

TEST_F(CommandLineTest, ReadsEveryOption) {
    const std::string dump = scratch / "dump.json";
    const CommandLineResult result = ParseCommandLine(
        {"--data-dir",   scratch.Path().string(), "--headless", "--seconds",           "600.5",
         "--seed",       "18446744073709551615",  "--clock",    "2026-05-01T12:00:00", "--script",
         existing,       "--dump-state",          dump,         "--export-save",       "-",
         "--screenshot", scratch / "shot.png",    "--no-ads",   "--always-x2",         "--ad-game-id",
         "7654321"});
    ASSERT_TRUE(result.options) << result.error;
    const ProgramOptions& o = *result.options;
    // An empty optional equals no value, so a comparison like this also fails when the option was
    // not stored at all.
    EXPECT_EQ(o.dataDir, scratch.Path());
    EXPECT_TRUE(o.headless);
    // 600.5 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(o.seconds, 600.5);
    // This is 2^64 - 1, the largest 64-bit seed. Parsing it through a double would round it up to
    // 2^64, and a signed 64-bit type could not hold it.
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_EQ(o.clock, MakeLocalDateTime(2026, 5, 1, 12, 0, 0));
    EXPECT_EQ(o.scriptFile, existing);
    EXPECT_EQ(o.dumpStateTarget, dump);
    EXPECT_EQ(o.exportSaveTarget, "-");
    EXPECT_EQ(o.screenshotFile, scratch / "shot.png");
    EXPECT_TRUE(o.noAds);
    EXPECT_TRUE(o.alwaysX2);
    EXPECT_EQ(o.adGameId, "7654321");
    EXPECT_TRUE(o.HasSaveCommand());
}

TEST_F(CommandLineTest, ControlPlaysHeadless) {
    const CommandLineResult result = ParseCommandLine({"--control", "-", "--script", existing});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_TRUE(result.options->control);
    // No --headless was passed: --control turns it on by itself.
    EXPECT_TRUE(result.options->headless);
}

// Two save commands may share a line in this pairing, whereas --reset with --import-save is
// refused in the table below.
TEST_F(CommandLineTest, ImportThenExportIsAllowed) {
    const CommandLineResult result = ParseCommandLine({"--import-save", existing, "--export-save", "-"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->importSaveFile, existing);
}

TEST_F(CommandLineTest, HelpPrintsUsageAndStops) {
    const CommandLineResult result = ParseCommandLine({"--help"});
    // Empty options alone do not mean failure, so a caller has to look at exitStatus as well.
    EXPECT_FALSE(result.options);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.output.find("Usage"), std::string::npos);
    EXPECT_NE(result.output.find("--dump-state"), std::string::npos);
    EXPECT_TRUE(result.error.empty());
}

struct BadCommandLine {
    std::vector<std::string> args;  // "EXISTS" stands for a file that exists, "SCRATCH" for a folder
    std::string flag;               // the message must name it
};

// CommandLineTest already brings in the gtest Test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class CommandLineErrorTest : public CommandLineTest, public ::testing::WithParamInterface<BadCommandLine> {};

TEST_P(CommandLineErrorTest, RefusesWithExitStatusTwoNamingTheFlag) {
    std::vector<std::string> args = GetParam().args;
    // The table's values are created before a fixture exists, so the temporary paths are unknown
    // there and are filled in here, on a copy because GetParam is const.
    for (std::string& arg : args) {
        if (arg == "EXISTS") arg = existing;
        if (arg == "SCRATCH") arg = scratch.Path().string();
    }
    const CommandLineResult result = ParseCommandLine(args);
    EXPECT_FALSE(result.options);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.error.find(GetParam().flag), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << "one line: " << result.error;
}

// Several rows sit right at a limit: the seed 18446744073709551616 is one more than the largest
// accepted above, and month 13 is one past December. The usual number parsers accept "nan" and
// "inf", so those rows need a check beyond parsing. In "--seconds --headless" the next flag must
// not be taken as the missing value. Where two options conflict, the row names the one that the
// message must mention, as --control does for the last three.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrorTest,
    ::testing::Values(
        BadCommandLine{{"--bogus"}, "--bogus"}, BadCommandLine{{"stray"}, "stray"},
        BadCommandLine{{"--seconds"}, "--seconds"}, BadCommandLine{{"--seconds", "-1"}, "--seconds"},
        BadCommandLine{{"--seconds", "abc"}, "--seconds"}, BadCommandLine{{"--seconds", "nan"}, "--seconds"},
        BadCommandLine{{"--seconds", "inf"}, "--seconds"}, BadCommandLine{{"--seconds", "2e9"}, "--seconds"},
        BadCommandLine{{"--seconds", "--headless"}, "--seconds"}, BadCommandLine{{"--seed", "-1"}, "--seed"},
        BadCommandLine{{"--seed", "18446744073709551616"}, "--seed"},
        BadCommandLine{{"--seed", "1.5"}, "--seed"}, BadCommandLine{{"--clock", "tomorrow"}, "--clock"},
        BadCommandLine{{"--clock", "2026-13-01T00:00:00"}, "--clock"},
        BadCommandLine{{"--script", "/no/such/script.txt"}, "--script"},
        BadCommandLine{{"--script", "SCRATCH"}, "--script"},
        BadCommandLine{{"--import-save", "/no/such/save.json"}, "--import-save"},
        BadCommandLine{{"--dump-state", "/no/such/folder/dump.json"}, "--dump-state"},
        BadCommandLine{{"--export-save", "SCRATCH"}, "--export-save"},
        BadCommandLine{{"--screenshot", "-"}, "--screenshot"},
        BadCommandLine{{"--data-dir", "EXISTS"}, "--data-dir"},
        BadCommandLine{{"--ad-game-id", "123"}, "--ad-game-id"},
        BadCommandLine{{"--reset", "--import-save", "EXISTS"}, "--reset"},
        BadCommandLine{{"--control", "commands.txt"}, "--control"},
        BadCommandLine{{"--control", "-", "--seconds", "60"}, "--control"},
        BadCommandLine{{"--control", "-", "--dump-state", "-"}, "--control"},
        BadCommandLine{{"--control", "-", "--events", "-"}, "--control"}));

// The same refusals seen from outside: the status and the one line on standard error.
struct BadRun {
    // Passed on as written: EXISTS and SCRATCH are not replaced in this table.
    std::vector<std::string> args;
    std::string flag;
};

class CommandLineProgramTest : public ::testing::TestWithParam<BadRun> {};

TEST_P(CommandLineProgramTest, ExitsWithStatusTwo) {
    TempFolder scratch;
    std::vector<std::string> args = GetParam().args;
    // Names a folder that has not been created, so the last check can tell whether the refused run
    // made it.
    args.insert(args.begin(), {"--data-dir", scratch / "data"});
    const app_testing::ProgramRun run = RunTollkeeper(scratch, args);
    EXPECT_EQ(run.status, 2) << run.err;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(run.err.rfind("tollkeeper: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(GetParam().flag), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    // Refused before anything happened: not even the saved game was created.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "data"));
}

// 30 February passes a plain check for days 1 to 31, so refusing it takes the length of the month.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineProgramTest,
                         ::testing::Values(BadRun{{"--headless", "--frobnicate"}, "--frobnicate"},
                                           BadRun{{"--headless", "--clock", "2026-02-30T10:00:00"},
                                                  "--clock"},
                                           BadRun{{"--headless", "--seconds", "-5"}, "--seconds"}));

// The reverse of a refusal: the text goes to standard output, and standard error stays empty.
TEST(CommandLineProgram, HelpExitsWithStatusZero) {
    TempFolder scratch;
    const app_testing::ProgramRun run = RunTollkeeper(scratch, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--headless"), std::string::npos);
    EXPECT_TRUE(run.err.empty()) << run.err;
}

}  // namespace
}  // namespace tk
