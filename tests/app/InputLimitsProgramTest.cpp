// Hostile inputs at the program's doors: endless files and huge lines are refused, and quoted short.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <string>
#include <vector>

#include "app/ProgramRun.h"

namespace tk {
namespace {

using app_testing::ProgramRun;
using app_testing::WriteFile;

// Bytes a failed expectation may print without the test's own output obeying them.
std::string OneLineForTest(const std::string& text) {
    // Control bytes become their decimal value in angle brackets, so an escape shows as <27> and a
    // newline as <10>, which keeps the result on one line. Bytes from 0x80 up pass unchanged, so
    // UTF-8 text stays readable.
    std::string shown;
    for (const char byte : text) {
        // Where char is signed, a byte of UTF-8 text is negative and would count as below 0x20
        // without this cast.
        const auto value = static_cast<unsigned char>(byte);
        shown += value < 0x20 || value == 0x7f ? "<" + std::to_string(value) + ">" : std::string(1, byte);
    }
    return shown;
}

// Each test runs the whole program through the base fixture and judges it by its exit status and
// its two output streams.
class InputLimitsProgramTest : public app_testing::DataDirProgramTest {
  protected:
    // A few short lines at most: nothing of the input is echoed at length.
    static void ExpectOneShortLine(const std::string& err) {
        // Measures bytes and does not count newlines; a test that wants exactly one line counts
        // them itself. The printed text is cut too, so a failure does not flood the log.
        EXPECT_LT(err.size(), 400u) << err.substr(0, 400);
        EXPECT_FALSE(err.empty());
    }
};

TEST_F(InputLimitsProgramTest, AnEndlessFileIsRefusedWhereverItIsNamed) {
    // The player's data is JSON held as a string inside JSON, hence the escaped quotes.
    WriteFile(scratch / "save.json", R"({"playerData":"{\"level\":4}"})");
    ASSERT_EQ(Tollkeeper({"--import-save", scratch / "save.json"}).status, 0);
    // Taken after a good import, so that later exports can be compared with it to show that a
    // refused input changed nothing in the store.
    const std::string before = Tollkeeper({"--export-save", "-"}).out;

    // A device is not even opened; a file past the limit is not read past it.
    const ProgramRun script = Tollkeeper({"--headless", "--seconds", "1", "--script", "/dev/zero"});
    EXPECT_EQ(script.status, 2);
    EXPECT_NE(script.err.find("is a character device, not a regular file"), std::string::npos) << script.err;
    ExpectOneShortLine(script.err);
    WriteFile(scratch / "huge.txt", "");
    // 16777217 bytes, one more than 16 MB, so the limit itself is tested and not just some very
    // large size.
    std::filesystem::resize_file(scratch / "huge.txt", (16u << 20) + 1);  // sparse: no disk is spent
    const ProgramRun huge = Tollkeeper({"--headless", "--seconds", "1", "--script", scratch / "huge.txt"});
    EXPECT_EQ(huge.status, 2);
    EXPECT_NE(huge.err.find("larger than 16 MB"), std::string::npos) << huge.err;
    ExpectOneShortLine(huge.err);

    const ProgramRun import = Tollkeeper({"--import-save", "/dev/zero"});
    EXPECT_NE(import.status, 0);
    EXPECT_NE(import.err.find("is a character device, not a regular file"), std::string::npos) << import.err;
    ExpectOneShortLine(import.err);
    // The refused import must leave the saved game as it was.
    EXPECT_EQ(Tollkeeper({"--export-save", "-"}).out, before);

    // Settings are treated more mildly than a script or a save: a file that cannot be used is
    // reported on the error stream, and the command still does its work with status 0. The message
    // also names the link's target, since settings.json alone would not explain the device.
    std::filesystem::create_symlink("/dev/zero", std::filesystem::path(dataDir) / "settings.json");
    const ProgramRun settings = Tollkeeper({"--export-save", "-"});
    EXPECT_EQ(settings.status, 0);
    EXPECT_EQ(settings.out, before);
    EXPECT_NE(settings.err.find("is a character device (a link to /dev/zero), not a regular file"),
              std::string::npos)
        << settings.err;
    ExpectOneShortLine(settings.err);
    // Removes the link and not its target. It has to go first, because opening the path while the
    // link stands would lead to the device.
    std::filesystem::remove(std::filesystem::path(dataDir) / "settings.json");
    WriteFile(std::filesystem::path(dataDir) / "settings.json", "");
    // The settings have a smaller limit of their own: 1048577 bytes is one past 1 MB.
    std::filesystem::resize_file(std::filesystem::path(dataDir) / "settings.json", (1u << 20) + 1);
    const ProgramRun hugeSettings = Tollkeeper({"--export-save", "-"});
    EXPECT_EQ(hugeSettings.status, 0);
    EXPECT_NE(hugeSettings.err.find("larger than 1 MB"), std::string::npos) << hugeSettings.err;
}

// A FIFO with nobody writing to it blocks whoever opens it, for ever; whatever is not a regular
// file is refused by looking at it, before it is opened.
TEST_F(InputLimitsProgramTest, AFifoOrAFolderIsRefusedBeforeItIsOpened) {
    WriteFile(scratch / "save.json", R"({"playerData":"{\"level\":4}"})");
    ASSERT_EQ(Tollkeeper({"--import-save", scratch / "save.json"}).status, 0);
    const std::string before = Tollkeeper({"--export-save", "-"}).out;
    const std::filesystem::path fifo = scratch / "fifo";
    // Nothing ever writes to this FIFO, so a program that opened it for reading in the usual way
    // would hang instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(scratch / "folder");
    const std::filesystem::path settingsFile = std::filesystem::path(dataDir) / "settings.json";

    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* settingsKind;  // what stands at settings.json instead, when not the arguments
        int status;
        const char* said;
    };
    // A bad script or import ends the program with status 2, while bad settings are only reported
    // and leave status 0.
    const Case cases[] = {
        {"a script on a FIFO", {"--headless", "--seconds", "1", "--script", fifo}, nullptr, 2, "--script: '"},
        {"a save to import on a FIFO", {"--import-save", fifo}, nullptr, 2, "--import-save: '"},
        {"a script that is a folder",
         {"--headless", "--seconds", "1", "--script", scratch / "folder"},
         nullptr,
         2,
         "is a folder, not a regular file"},
        {"settings on a FIFO", {"--export-save", "-"}, "fifo", 0, "settings.json: is a FIFO"},
        {"settings that are a folder", {"--export-save", "-"}, "folder", 0, "settings.json: is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.settingsKind) {
            // The path must be free, since mkfifo fails when anything already stands there.
            std::filesystem::remove_all(settingsFile);
            if (std::string(c.settingsKind) == "fifo") {
                ASSERT_EQ(mkfifo(settingsFile.c_str(), 0600), 0);
            } else {
                std::filesystem::create_directory(settingsFile);
            }
        }
        const ProgramRun run = Tollkeeper(c.args, 20);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // For the FIFO arguments `said` holds only the flag, so the reason is checked separately
        // here.
        if (!c.settingsKind) {
            EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
        }
        ExpectOneShortLine(run.err);
        // One problem gives one line: the same file must not be reported twice in a run.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // Handles a FIFO, a folder or nothing at all, so the export below and the next case start
        // without a settings file.
        std::filesystem::remove_all(settingsFile);
        EXPECT_EQ(Tollkeeper({"--export-save", "-"}).out, before);
    }
}

TEST_F(InputLimitsProgramTest, AHugeLineOrFieldIsQuotedOnlyByItsStart) {
    // 10 MB is below the 16 MB limit for scripts, so the file is accepted and the long line really
    // reaches the parser.
    WriteFile(scratch / "long.txt", "0 " + std::string(10 << 20, 'x') + "\n");
    const ProgramRun script = Tollkeeper({"--headless", "--seconds", "1", "--script", scratch / "long.txt"});
    EXPECT_EQ(script.status, 2);
    EXPECT_NE(script.err.find("unknown action 'xxxx"), std::string::npos) << script.err.substr(0, 400);
    ExpectOneShortLine(script.err);

    // Here the word is a well-formed button name that matches nothing, so the length is tested in
    // a different message from the unknown action above.
    WriteFile(scratch / "press.txt", "0 press " + std::string(10 << 20, 'y') + "\n");
    const ProgramRun press = Tollkeeper({"--headless", "--seconds", "1", "--script", scratch / "press.txt"});
    EXPECT_EQ(press.status, 2);
    ExpectOneShortLine(press.err);

    // The value 3.5 is what gets this save refused. The complaint about it shows that a 50 MB file
    // is read and parsed, so the long key does reach the message.
    WriteFile(scratch / "key.json", "{\"" + std::string(50 << 20, 'k') + "\": 3.5}");
    const ProgramRun import = Tollkeeper({"--import-save", scratch / "key.json"});
    EXPECT_EQ(import.status, 2);
    EXPECT_NE(import.err.find("neither a text nor an integer"), std::string::npos)
        << import.err.substr(0, 400);
    ExpectOneShortLine(import.err);
}

// Whatever comes from outside (a script's words, its file's name, a key, a value, an argument) is
// quoted with its control characters written out and by its first 40 bytes: a terminal shown the
// message obeys nothing in it, and no line runs to thousands of characters.
TEST_F(InputLimitsProgramTest, OutsideTextIsQuotedEscapedAndCut) {
    const std::string esc = "\x1b]0;owned\x07\x1b[2J";  // retitles the terminal, then clears it
    // The doubled backslashes stand for the literal characters the program should print. The raw
    // text is 14 bytes long, well under the cut at 40, so it must appear whole.
    const std::string shownEsc = "\\x1b]0;owned\\x07\\x1b[2J";
    const std::string longName = std::string(5000, 'p');
    // The escape is in the file's name this time; the script inside only has to fail, so that a
    // message quoting the name is printed.
    const std::filesystem::path escapingScript = scratch / "s\x1b[2J.txt";
    WriteFile(escapingScript, "0 jump\n");
    WriteFile(scratch / "action.txt", "0 " + esc + "\n");
    WriteFile(scratch / "debug.txt", "0 debug " + esc + "\n");
    WriteFile(scratch / "press.txt", "0 press " + esc + "\n");
    WriteFile(scratch / "value.txt", "0 debug AddMoney " + esc + "\n");
    WriteFile(scratch / "key.json", "{\"\\u001b[2J\": 1.5}");
    const std::filesystem::path settingsFile = std::filesystem::path(dataDir) / "settings.json";

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string settings;  // settings.json's text, when there is one
        std::string said;
    };
    // A long path keeps its last 40 bytes, where the file's name is, while other text keeps its
    // first 40. The count in brackets is of the whole text, so for the path it includes the
    // scratch folder and has to be computed.
    const std::vector<Case> cases = {
        {"a script's action",
         {"--headless", "--script", scratch / "action.txt"},
         "",
         "unknown action '" + shownEsc + "'"},
        {"a debug option",
         {"--headless", "--script", scratch / "debug.txt"},
         "",
         "no debug option is named '" + shownEsc + "'"},
        {"a button name",
         {"--headless", "--script", scratch / "press.txt"},
         "",
         "no interface object is named '" + shownEsc + "'"},
        {"a debug value",
         {"--headless", "--script", scratch / "value.txt"},
         "",
         "takes no value, found '" + shownEsc + "'"},
        {"a script's file name",
         {"--headless", "--script", escapingScript},
         "",
         "s\\x1b[2J.txt:1: unknown action 'jump'"},
        {"a key of a save to import",
         {"--import-save", scratch / "key.json"},
         "",
         "value of \"\\x1b[2J\" is neither"},
        {"a value on the command line", {"--headless", "--seconds", esc}, "", "not '" + shownEsc + "'"},
        {"an argument the command line does not know", {"--headless", esc}, "", shownEsc},
        {"a long path",
         {"--headless", "--script", scratch / longName},
         "",
         "'..." + std::string(40, 'p') + " (" + std::to_string((scratch / longName).size()) +
             " bytes)' does not exist"},
        {"a long argument the command line does not know",
         {"--headless", longName},
         "",
         std::string(40, 'p') + "... (5000 bytes)"},
        {"a setting's name", {"--export-save", "-"}, "{\"\\u001b[2J\": 1}", "unknown setting \"\\x1b[2J\""},
        {"a setting's value",
         {"--export-save", "-"},
         "{\"advertisingGameId\": \"\\u001b[2J\"}",
         "not \"\\x1b[2J\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left; removing a file that is not there is no error.
        std::filesystem::remove(settingsFile);
        if (!c.settings.empty()) {
            // Does nothing when the folder already exists, so it does not matter whether an
            // earlier run made it.
            std::filesystem::create_directories(dataDir);
            WriteFile(settingsFile, c.settings);
        }
        const ProgramRun run = Tollkeeper(c.args);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << OneLineForTest(run.err);
        // Beyond the expected quote, the entire error output is searched: apart from newlines no
        // control byte may appear anywhere in it.
        for (const char byte : run.err) {
            const auto value = static_cast<unsigned char>(byte);
            EXPECT_TRUE(byte == '\n' || (value >= 0x20 && value != 0x7f))
                << "byte " << int(value) << " in: " << OneLineForTest(run.err);
        }
        // `start` is the first byte of the current line and `end` its newline, so the difference
        // is the line's length without the newline.
        std::size_t start = 0;
        for (std::size_t end = run.err.find('\n'); end != std::string::npos;
             end = run.err.find('\n', start)) {
            EXPECT_LT(end - start, 300u) << OneLineForTest(run.err.substr(start, 300));
            start = end + 1;
        }
    }
}

// The store names its own path whole (it is where to look), but its control characters too are
// written out: a data folder may be named anything.
TEST_F(InputLimitsProgramTest, TheStoresPathIsQuotedEscaped) {
    const std::filesystem::path folder = scratch / "saves\x1b[2J";
    std::filesystem::create_directories(folder);
    // A link to /dev/null cannot serve as a database, which forces the store to fail and name its
    // path.
    std::filesystem::create_symlink("/dev/null", folder / "tollkeeper.db");
    const ProgramRun run = app_testing::RunTollkeeper(scratch, {"--data-dir", folder, "--export-save", "-"});
    // A store that fails gives status 1, unlike the 2 for a refused script or argument.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("saves\\x1b[2J/tollkeeper.db"), std::string::npos) << OneLineForTest(run.err);
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << OneLineForTest(run.err);
}

TEST_F(InputLimitsProgramTest, AClockMovedOutOfTheCalendarIsAScriptLineError) {
    // Ten thousand million seconds are about 317 years, so a single line starting from the year
    // 200 already passes year 1.
    WriteFile(scratch / "clock.txt", "1 clock -10000000000\n");
    const ProgramRun run = Tollkeeper({"--headless", "--seconds", "2", "--clock", "0200-01-01T00:00:00",
                                       "--script", scratch / "clock.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("clock.txt:1: the clock would leave the calendar"), std::string::npos) << run.err;
    // SQLite keeps its write-ahead log under this suffix and removes it when the last connection
    // closes cleanly, so its absence shows that the refusal left no store hanging open.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dataDir) / "tollkeeper.db-wal"));
}

}  // namespace
}  // namespace tk
