#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tk {

// A signed duration in microseconds. The components follow the sign of the whole span
// (minus 90 minutes is Hours() -1, Minutes() -30), as date arithmetic elsewhere expects.
struct TimeSpan {
    int64_t micros = 0;

    static constexpr int64_t kMicrosPerSecond = 1'000'000;
    static constexpr int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;
    static constexpr int64_t kMicrosPerHour = 60 * kMicrosPerMinute;
    static constexpr int64_t kMicrosPerDay = 24 * kMicrosPerHour;

    // Rounded to the nearest microsecond; NaN gives zero, spans beyond the range stop at its ends.
    static TimeSpan FromSeconds(double seconds);

    double TotalSeconds() const;
    int Days() const;
    int Hours() const;    // -23..23, whole days removed
    int Minutes() const;  // -59..59
    int Seconds() const;  // -59..59

    auto operator<=>(const TimeSpan&) const = default;
};

TimeSpan operator+(TimeSpan a, TimeSpan b);
TimeSpan operator-(TimeSpan a, TimeSpan b);
TimeSpan operator-(TimeSpan a);

// A wall-clock reading of the local calendar (proleptic Gregorian, no time zone attached), in
// microseconds since 0001-01-01 00:00:00. Zero is that very moment, the "no date" of saved games.
struct LocalDateTime {
    int64_t ticks = 0;

    auto operator<=>(const LocalDateTime&) const = default;
};

TimeSpan operator-(LocalDateTime a, LocalDateTime b);
LocalDateTime operator+(LocalDateTime a, TimeSpan b);
LocalDateTime operator-(LocalDateTime a, TimeSpan b);

// Expects a real date and time of day; other values give some date-time, never a fault.
LocalDateTime MakeLocalDateTime(int year, int month, int day, int hour, int minute, int second);

// The calendar a save can hold: 0001-01-01 00:00:00 to 9999-12-31 23:59:59.
inline constexpr LocalDateTime kEarliestDateTime{0};
inline constexpr LocalDateTime kLatestDateTime{315537897599LL * TimeSpan::kMicrosPerSecond};

// "MM/dd/yyyy HH:mm:ss": the one date-time text of saves, the same on every locale. Whole seconds:
// the fraction is dropped, not rounded. A time outside the calendar above is written as its nearest end.
std::string FormatDateTime(LocalDateTime dateTime);
// Exactly the form above, with a real calendar date (years 0001-9999); anything else is nullopt.
std::optional<LocalDateTime> ParseDateTime(std::string_view text);
// "yyyy-MM-ddTHH:mm:ss" or "yyyy-MM-dd HH:mm:ss", as people type it on a command line.
std::optional<LocalDateTime> ParseIsoDateTime(std::string_view text);

// "hh:mm:ss": hours of the day, so whole days drop out (26 h 5 min is "02:05:00"); no sign.
std::string FormatHoursMinutesSeconds(TimeSpan span);
// "m:ss": the minutes of the hour without padding and two-digit seconds (500 s is "8:20"); no sign.
std::string FormatMinutesSeconds(TimeSpan span);

}  // namespace tk
