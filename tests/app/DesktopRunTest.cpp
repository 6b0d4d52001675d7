#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"

// The program as a player on a desktop meets it: what reaches the terminal, what a missing display
// says, and what a killed process leaves behind.
namespace tk {
namespace {

using app_testing::ProgramRun;
using app_testing::ReadFile;
using app_testing::RunTollkeeper;
using app_testing::ShellQuote;
using app_testing::TempFolder;
using app_testing::WriteFile;
using nlohmann::json;

class DesktopRunTest : public ::testing::Test {
  protected:
    TempFolder scratch;
    std::string data = scratch / "data";

    ProgramRun Tollkeeper(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data});
        return RunTollkeeper(scratch, args);
    }
};

TEST_F(DesktopRunTest, WithoutADisplayTheWindowSaysSoInOneLineAndExitsTwo) {
    const std::string err = scratch / "nodisplay.err";
    const std::string command = "env -u DISPLAY -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY " +
                                ShellQuote(TK_BINARY) + " --data-dir " + ShellQuote(data) +
                                " --seconds 5 </dev/null >/dev/null 2>" + ShellQuote(err);
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(raw != -1 && WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(ReadFile(err),
              "no display: run it on a desktop, or use --headless; under a server, xvfb-run ./play\n");
}

TEST_F(DesktopRunTest, DiagnosticsGoToTheLogFileAndToTheTerminalOnlyWhenAskedFor) {
    const ProgramRun quiet = Tollkeeper({"--headless", "--seconds", "1"});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    EXPECT_NE(ReadFile(scratch / "data/tollkeeper.log").find("LO:"), std::string::npos);

    const ProgramRun verbose = Tollkeeper({"--headless", "--seconds", "1", "--verbose"});
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("LO:"), std::string::npos) << verbose.err;
}

// Runs the program headless until its script writes a picture at 45 s into a pipe nobody reads:
// the program waits there, and is killed without a chance to quit or save.
pid_t StartAndHoldAt45Seconds(const std::string& data, const std::string& script) {
    const pid_t child = fork();
    if (child == 0) {
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        execl(TK_BINARY, TK_BINARY, "--data-dir", data.c_str(), "--headless", "--seconds", "120", "--clock",
              "2026-05-01T12:00:00", "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

TEST_F(DesktopRunTest, AProcessKilledAt45SecondsRestartsFromThe30SecondAutosave) {
    const std::string pipe = scratch / "hold.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string script = scratch / "hold.txt";
    WriteFile(script, "5 tap\n45 screenshot " + pipe + "\n");

    const pid_t child = StartAndHoldAt45Seconds(data, script);
    ASSERT_GT(child, 0);
    // Opening the reading end returns once the program has reached the picture at 45 s.
    const int reader = open(pipe.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(reader);
    ASSERT_TRUE(WIFSIGNALED(status));

    // What a run that ended at 30 s stores: the autosave must hold the same.
    const std::string reference = scratch / "reference";
    const std::string reference30 = scratch / "reference30.txt";
    WriteFile(reference30, "5 tap\n");
    const ProgramRun thirty =
        RunTollkeeper(scratch, {"--data-dir", reference, "--headless", "--seconds", "30", "--clock",
                                "2026-05-01T12:00:00", "--script", reference30});
    ASSERT_EQ(thirty.status, 0) << thirty.err;
    const ProgramRun expected = RunTollkeeper(scratch, {"--data-dir", reference, "--export-save", "-"});
    const ProgramRun killed = Tollkeeper({"--export-save", "-"});
    ASSERT_EQ(killed.status, 0) << killed.err;
    const json saved = json::parse(killed.out);
    EXPECT_EQ(saved, json::parse(expected.out));
    EXPECT_EQ(json::parse(saved["scene_0"].get<std::string>())["lastOnline"], "05/01/2026 12:00:30");

    // An hour after the autosave: the pop-up offers exactly that hour.
    const ProgramRun restart =
        Tollkeeper({"--headless", "--seconds", "0.5", "--clock", "2026-05-01T13:00:30", "--dump-state", "-"});
    ASSERT_EQ(restart.status, 0) << restart.err;
    const json dump = json::parse(restart.out);
    EXPECT_EQ(dump["interface"]["offlineAmountText"]["text"], "01:00:00");
    EXPECT_EQ(dump["interface"]["amountText"]["text"], "900");
    EXPECT_EQ(dump["interface"]["amountText"]["shown"], true);
}

}  // namespace
}  // namespace tk
