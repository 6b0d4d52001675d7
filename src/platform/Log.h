#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tk {

namespace Log {

// Writes one diagnostic line (a newline is added) to standard error, or only to the innermost
// active LogCapture when there is one. There are no levels: every line is worth reading.
void Write(std::string_view line);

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
    friend void Log::Write(std::string_view line);
    std::vector<std::string> lines_;
};

namespace Log {
using tk::LogCapture;
}  // namespace Log

}  // namespace tk
