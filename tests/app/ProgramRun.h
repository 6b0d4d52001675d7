#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace tk::app_testing {

// A fresh folder under the test temp folder, removed with its contents at the end.
class TempFolder {
  public:
    TempFolder() {
        static int counter = 0;
        // The process id separates test processes running side by side, and the counter separates
        // folders within one process.
        path_ = std::filesystem::path(::testing::TempDir()) /
                ("tk-app-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        // An earlier process may have had the same id, so leftovers under this name are cleared
        // first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code the removal reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Single quotes stop the shell from expanding anything; a quote inside closes the string, adds an
// escaped quote and reopens it, so it's becomes 'it'\''s'.
inline std::string ShellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// Runs the built tollkeeper with `args`, its output caught in files of `scratch`; `input` is its
// standard input. With a time limit (seconds), a run that would hang is killed then, with status 124.
inline ProgramRun RunTollkeeper(const TempFolder& scratch, const std::vector<std::string>& args,
                                const std::string& input = "", int timeLimit = 0) {
    static int runs = 0;
    const std::string stem = "run" + std::to_string(++runs);
    const std::string inFile = scratch / (stem + ".in");
    const std::string outFile = scratch / (stem + ".out");
    const std::string errFile = scratch / (stem + ".err");
    WriteFile(inFile, input);
    std::string command = timeLimit > 0 ? "timeout -k 2 " + std::to_string(timeLimit) + " " : "";
    command += ShellQuote(TK_BINARY);
    for (const std::string& arg : args) command += " " + ShellQuote(arg);
    command += " <" + ShellQuote(inFile) + " >" + ShellQuote(outFile) + " 2>" + ShellQuote(errFile);
    const int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(outFile);
    run.err = ReadFile(errFile);
    return run;
}

// A scratch folder with a data directory in it, and the program run on that data directory.
class DataDirProgramTest : public ::testing::Test {
  protected:
    TempFolder scratch;
    // Built from scratch, so it must stay declared after it.
    std::string dataDir = scratch / "data";

    ProgramRun Tollkeeper(std::vector<std::string> args, int timeLimit = 0) {
        args.insert(args.begin(), {"--data-dir", dataDir});
        return RunTollkeeper(scratch, args, "", timeLimit);
    }
};

}  // namespace tk::app_testing
