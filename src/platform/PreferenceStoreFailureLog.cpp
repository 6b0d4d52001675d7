/*
 * Condenses a stream of failures and successes into few log lines. Failed and Succeeded compare
 * each report with the remembered pair, Flush settles the pending count, and every line leaves
 * through Write, which counts it.
 */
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

void PreferenceStoreFailureLog::Failed(std::string_view what, std::string_view cause) {
    if (failing_ && what == what_ && cause == cause_) {
        ++repeats_;
        return;
    }
    // Must run before what_ changes, because the count line names the old operation.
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
