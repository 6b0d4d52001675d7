// Hostile inputs at the program's doors: endless files and huge lines are refused, and quoted short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ProgramRun.h"

namespace tk {
namespace {

using app_testing::ProgramRun;
using app_testing::WriteFile;

class InputLimitsProgramTest : public app_testing::DataDirProgramTest {
  protected:
    // A few short lines at most: nothing of the input is echoed at length.
    static void ExpectOneShortLine(const std::string& err) {
        // The message is cut as well, so a failing test does not print megabytes.
        EXPECT_LT(err.size(), 400u) << err.substr(0, 400);
        EXPECT_FALSE(err.empty());
    }
};

// /dev/zero never ends and shows no useful size beforehand, so the limit has to hold while
// reading. Script, save and settings each have their own.
TEST_F(InputLimitsProgramTest, AnEndlessFileIsRefusedWhereverItIsNamed) {
    WriteFile(scratch / "save.json", R"({"playerData":"{\"level\":4}"})");
    ASSERT_EQ(Tollkeeper({"--import-save", scratch / "save.json"}).status, 0);
    // Kept to show that the refused import below leaves the store as it was.
    const std::string before = Tollkeeper({"--export-save", "-"}).out;

    const ProgramRun script = Tollkeeper({"--headless", "--seconds", "1", "--script", "/dev/zero"});
    EXPECT_EQ(script.status, 2);
    EXPECT_NE(script.err.find("larger than 16 MB"), std::string::npos) << script.err;
    ExpectOneShortLine(script.err);

    const ProgramRun import = Tollkeeper({"--import-save", "/dev/zero"});
    EXPECT_NE(import.status, 0);
    EXPECT_NE(import.err.find("larger than 64 MB"), std::string::npos) << import.err;
    ExpectOneShortLine(import.err);
    EXPECT_EQ(Tollkeeper({"--export-save", "-"}).out, before);

    // The data folder must exist by now, or creating the link throws. Bad settings only bring a
    // message: the export still succeeds with the same content.
    std::filesystem::create_symlink("/dev/zero", std::filesystem::path(dataDir) / "settings.json");
    const ProgramRun settings = Tollkeeper({"--export-save", "-"});
    EXPECT_EQ(settings.status, 0);
    EXPECT_EQ(settings.out, before);
    EXPECT_NE(settings.err.find("larger than 1 MB"), std::string::npos) << settings.err;
    ExpectOneShortLine(settings.err);
}

TEST_F(InputLimitsProgramTest, AHugeLineOrFieldIsQuotedOnlyByItsStart) {
    // 10 MB stays under the 16 MB script limit, so the line reaches the parser and the test is
    // about quoting, not file size.
    WriteFile(scratch / "long.txt", "0 " + std::string(10 << 20, 'x') + "\n");
    const ProgramRun script = Tollkeeper({"--headless", "--seconds", "1", "--script", scratch / "long.txt"});
    EXPECT_EQ(script.status, 2);
    EXPECT_NE(script.err.find("unknown action 'xxxx"), std::string::npos) << script.err.substr(0, 400);
    ExpectOneShortLine(script.err);

    // This line has a known action, so it is the overlong button name that gets refused.
    WriteFile(scratch / "press.txt", "0 press " + std::string(10 << 20, 'y') + "\n");
    const ProgramRun press = Tollkeeper({"--headless", "--seconds", "1", "--script", scratch / "press.txt"});
    EXPECT_EQ(press.status, 2);
    ExpectOneShortLine(press.err);

    // 50 MB is under the 64 MB limit for saves. The value 3.5 is what makes the entry invalid, and
    // the message must not repeat its huge key.
    WriteFile(scratch / "key.json", "{\"" + std::string(50 << 20, 'k') + "\": 3.5}");
    const ProgramRun import = Tollkeeper({"--import-save", scratch / "key.json"});
    EXPECT_EQ(import.status, 2);
    EXPECT_NE(import.err.find("neither a text nor an integer"), std::string::npos)
        << import.err.substr(0, 400);
    ExpectOneShortLine(import.err);
}

TEST_F(InputLimitsProgramTest, AClockMovedOutOfTheCalendarIsAScriptLineError) {
    WriteFile(scratch / "clock.txt", "1 clock -10000000000\n");
    // The move is about 317 years back, so from year 200 a single one passes year 1.
    const ProgramRun run = Tollkeeper({"--headless", "--seconds", "2", "--clock", "0200-01-01T00:00:00",
                                       "--script", scratch / "clock.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("clock.txt:1: the clock would leave the calendar"), std::string::npos) << run.err;
    // SQLite keeps a -wal file beside a store in that mode while it is open, so none may remain
    // after the refusal.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dataDir) / "tollkeeper.db-wal"));
}

}  // namespace
}  // namespace tk
