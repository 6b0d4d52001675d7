#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/ScratchDirectory.h"

namespace tk {
namespace {

TEST(Log, WritesLinesToStandardErrorWhenNothingCaptures) {
    ::testing::internal::CaptureStderr();
    Log::Write("LO: 05/01/2026 12:00:00");
    Log::Write("OnClickLevelUp");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "LO: 05/01/2026 12:00:00\nOnClickLevelUp\n");
}

TEST(Log, TheInnermostCaptureTakesTheLinesAndNothingLeaks) {
    ::testing::internal::CaptureStderr();
    LogCapture outer;
    Log::Write("one");
    {
        LogCapture inner;
        Log::Write("two");
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"two"});
        EXPECT_TRUE(inner.Contains("tw"));
        EXPECT_FALSE(inner.Contains("one"));
    }
    Log::Write("three");
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(Log, ACaptureEndingOutOfOrderLeavesTheOtherWorking) {
    // Held by pointer so that it can end before the second capture; two local objects would always
    // end in reverse order.
    auto first = std::make_unique<LogCapture>();
    LogCapture second;
    first.reset();  // ends before the capture made after it
    Log::Write("still captured");
    EXPECT_EQ(second.Lines(), std::vector<std::string>{"still captured"});
}

// Binary mode keeps line ends as they are on disk, so the byte counts in these tests hold on
// Windows too. A file that cannot be opened reads as empty.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Closes the log file whatever the test does, so that later tests write to standard error again.
class LogFileTest : public ::testing::Test {
  protected:
    // This body runs before the members are destroyed, so the log is closed while its scratch
    // directory object still exists.
    ~LogFileTest() override { Log::CloseFile(); }
    testing_support::ScratchDirectory dir;
    std::filesystem::path file = dir.Path() / "data" / "tollkeeper.log";
};

TEST_F(LogFileTest, DiagnosticsGoToTheFileAndOnlyErrorsReachTheTerminal) {
    ASSERT_TRUE(Log::OpenFile(file, false));
    // A descriptor is available only while diagnostics are kept off the terminal; in verbose mode
    // the result is -1.
    EXPECT_GE(Log::QuietDescriptor(), 0);
    ::testing::internal::CaptureStderr();
    Log::Write("LO:0");
    Log::Error("cannot open the window");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "cannot open the window\n");
    EXPECT_EQ(Contents(file), "LO:0\ncannot open the window\n");
}

TEST_F(LogFileTest, VerboseSendsDiagnosticsToBoth) {
    ASSERT_TRUE(Log::OpenFile(file, true));
    EXPECT_EQ(Log::QuietDescriptor(), -1) << "nothing to keep off the terminal";
    ::testing::internal::CaptureStderr();
    Log::Write("OnClickLevelUp");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "OnClickLevelUp\n");
    EXPECT_EQ(Contents(file), "OnClickLevelUp\n");
}

TEST_F(LogFileTest, AFullFileMovesAsideAndANewOneBegins) {
    // The limit is 20 bytes. The first two lines take 11 each, and 22 is too many, so the second
    // starts a new file; "klm" brings that to 15, which fits.
    ASSERT_TRUE(Log::OpenFile(file, false, nullptr, 20));
    Log::Write("0123456789");  // 11 bytes
    Log::Write("abcdefghij");  // would pass 20: the first file moves aside
    Log::Write("klm");
    std::filesystem::path older = file;
    older += ".1";
    EXPECT_EQ(Contents(older), "0123456789\n");
    EXPECT_EQ(Contents(file), "abcdefghij\nklm\n");

    // A file already past the limit when the game starts is moved aside at once.
    Log::CloseFile();
    // The file left behind has 15 bytes and the limit is now 10. Moving it aside replaces the
    // earlier ".1" file, so only one older file is kept and "0123456789" is gone.
    ASSERT_TRUE(Log::OpenFile(file, false, nullptr, 10));
    Log::Write("new");
    EXPECT_EQ(Contents(older), "abcdefghij\nklm\n");
    EXPECT_EQ(Contents(file), "new\n");
}

TEST_F(LogFileTest, AnUnwritableFileLeavesTheLinesOnTheTerminal) {
    std::filesystem::create_directories(file);  // a folder where the file should be
    std::string error;
    EXPECT_FALSE(Log::OpenFile(file, false, &error));
    EXPECT_NE(error.find("tollkeeper.log"), std::string::npos) << error;
    ::testing::internal::CaptureStderr();
    Log::Write("LO:0");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "LO:0\n");
}

// The file may grow to `bytes` and no further while it lives: a disk as good as full past that.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
};

// Standard error into a pipe while it lives, which no file-size limit bounds (gtest's capture
// goes to a file).
class StandardErrorPipe {
  public:
    StandardErrorPipe() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        if (::pipe(ends_) == 0) ::dup2(ends_[1], 2);
    }
    ~StandardErrorPipe() { Restore(); }
    StandardErrorPipe(const StandardErrorPipe&) = delete;
    StandardErrorPipe& operator=(const StandardErrorPipe&) = delete;

    // What was written (a few lines fit the pipe's buffer), standard error back as it was.
    std::string Take() {
        Restore();
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = ::read(ends_[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        ::close(ends_[0]);
        return text;
    }

  private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        ::close(ends_[1]);
        saved_ = -1;
    }
    int saved_ = -1;
    int ends_[2] = {-1, -1};
};

TEST_F(LogFileTest, UnderAFullDiskALineLandsWholeOrNotAtAll) {
    // A line an earlier run left cut: the next one starts on a line of its own.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "a line cut sh";
    ASSERT_TRUE(Log::OpenFile(file, false));
    Log::Write("first");  // 13 + 7 bytes
    StandardErrorPipe terminal;
    {
        const FileSizeLimit limit(30);
        Log::Write("a line too long for the room left");  // only 10 of its bytes would fit
        Log::Write("still more than fits");               // said only once
        Log::Write("fits");
        Log::Write("after it");  // too long again: said again, once
    }
    Log::Write("room again");
    const std::string err = terminal.Take();
    EXPECT_EQ(Contents(file), "a line cut sh\nfirst\nfits\nroom again\n");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("cannot write the log file '"), std::string::npos) << err;
    EXPECT_NE(err.find("size limit"), std::string::npos) << err;
}

TEST_F(LogFileTest, ALogThatIsNoRegularFileIsRefusedWithoutOpeningIt) {
    std::filesystem::create_directories(file.parent_path());
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* said;
    };
    const Case cases[] = {
        {"a FIFO nobody reads", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "it is a FIFO"},
        {"a link to /dev/full", [&] { std::filesystem::create_symlink("/dev/full", file); },
         "it is a character device (a link to /dev/full)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        c.make();
        std::string error;
        EXPECT_FALSE(Log::OpenFile(file, false, &error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        ::testing::internal::CaptureStderr();
        Log::Write("LO:0");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "LO:0\n");
    }
}

}  // namespace
}  // namespace tk
