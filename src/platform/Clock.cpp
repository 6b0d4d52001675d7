/*
 * Turns one reading of the system clock into local calendar ticks. Only whole seconds go through
 * the time zone conversion; the microseconds are added back afterwards.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace tk {

Clock::~Clock() = default;

LocalDateTime SystemClock::Now() const {
    return SystemLocalNow();
}

LocalDateTime SystemLocalNow() {
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch());
    // Floor, not truncation, keeps the fraction non-negative before 1970 too: -0.25 s becomes
    // second -1 plus 750000 microseconds.
    const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const std::time_t seconds = static_cast<std::time_t>(wholeSeconds.count());
    const int64_t fraction = (sinceEpoch - wholeSeconds).count();

    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        // No time zone to be had: universal time is the closest honest answer.
        constexpr int64_t kUnixEpoch = 62135596800LL * TimeSpan::kMicrosPerSecond;  // 1970-01-01 in our ticks
        return {kUnixEpoch + sinceEpoch.count()};
    }
    // tm counts years from 1900 and months from 0.
    const LocalDateTime wholeSecond = MakeLocalDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                        local.tm_hour, local.tm_min, local.tm_sec);
    return wholeSecond + TimeSpan{fraction};
}

}  // namespace tk
