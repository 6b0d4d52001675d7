#include "platform/PreferenceStoreFailureLog.h"

#include <fmt/format.h>

#include "platform/Log.h"

namespace tk {

std::string GroupedCount(int64_t count) {
    std::string digits = std::to_string(count < 0 ? -count : count);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits is left: for 2399, i = 1 leaves 3,
        // giving "2,399".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return count < 0 ? "-" + out : out;
}

PreferenceStoreFailureLog::~PreferenceStoreFailureLog() {
    Flush();
}

namespace {

// "the disk is full (12 KB free)" without its figure: what is left on a full disk drifts as other
// programs write and delete, and a save that fails for the same reason is the same failure.
std::string_view WithoutFreeSpace(std::string_view cause) {
    constexpr std::string_view kFree = " free)";
    if (cause.size() < kFree.size() || cause.substr(cause.size() - kFree.size()) != kFree) return cause;
    const std::size_t open = cause.rfind(" (");
    return open == std::string_view::npos ? cause : cause.substr(0, open);
}

}  // namespace

void PreferenceStoreFailureLog::Failed(std::string_view what, std::string_view cause) {
    if (failing_ && what == what_ && WithoutFreeSpace(cause) == WithoutFreeSpace(cause_)) {
        ++repeats_;
        return;
    }
    Flush();
    what_ = std::string(what);
    cause_ = std::string(cause);
    failing_ = true;
    Write(fmt::format("{}: {}", what_, cause_));
}

void PreferenceStoreFailureLog::Succeeded() {
    if (!failing_) return;
    Flush();
    Write(fmt::format("{}: works again", what_));
    failing_ = false;
}

void PreferenceStoreFailureLog::Flush() {
    if (repeats_ == 0) return;
    Write(fmt::format("{}: failed {} more {}", what_, GroupedCount(repeats_),
                      repeats_ == 1 ? "time" : "times"));
    repeats_ = 0;
}

void PreferenceStoreFailureLog::Write(const std::string& line) {
    ++linesWritten_;
    Log::Write(line);
}

}  // namespace tk
