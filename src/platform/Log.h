#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

namespace Log {

// Writes one diagnostic line (a newline is added). There are no levels: every line is worth
// reading, but not every line is for the player. Once a log file is open (OpenFile) the lines go
// there, and to standard error only when asked for; before that they go to standard error. The
// innermost active LogCapture takes them instead of either.
void Write(std::string_view line);

// A line the user must act on: always on standard error (and in the log file when one is open).
void Error(std::string_view line);

// From now on diagnostic lines go to `file` (created with its folder when missing), and to
// standard error as well when `alsoToStandardError`. When the file grows past `rotateBytes`, it is
// renamed to "<file>.1" (replacing the older one) and a new one is begun. False when the file
// cannot be written (the reason in `error`): the lines then keep going to standard error.
inline constexpr std::uintmax_t kRotateBytes = 1024 * 1024;
bool OpenFile(const std::filesystem::path& file, bool alsoToStandardError, std::string* error = nullptr,
              std::uintmax_t rotateBytes = kRotateBytes);
// Back to standard error only.
void CloseFile();
// Where chatter that libraries print straight to standard error belongs: the log file's
// descriptor while one is open and standard error is not wanted; -1 otherwise.
int QuietDescriptor();

}  // namespace Log

// Collects the log lines written while it lives, instead of letting them reach standard error.
// Captures nest; only the innermost one receives lines. Meant for tests, on the main thread.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view substring) const;

  private:
    friend bool CaptureLine(std::string_view line);
    std::vector<std::string> lines_;
};

namespace Log {
using tk::LogCapture;
}  // namespace Log

}  // namespace tk
