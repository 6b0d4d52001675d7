/*
 * Converts between calendar fields, text and 64-bit counts of microseconds since 0001-01-01, and
 * does the arithmetic on them. Building a date goes through DaysFromCivil, and formatting comes
 * back through CivilFromDays. The parsers check the layout first, then Digits reads the fields and
 * Validated rejects those out of range. Sums and differences wrap, while FromSeconds saturates.
 */
#include "platform/DateTime.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

namespace tk {

namespace {

// Day 0 of our calendar, 0001-01-01, counted from 1970-01-01.
constexpr int64_t kDaysFrom0001To1970 = 719162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // The fraction gives the days before the month: 0 for March, 31 for April, 61 for May.
    // 2024-02-29 becomes 337 + 28 = 365, the last day of its March-based year.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years always hold 146097 days; the last constant moves day 0 from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + doe - 719468;
}

struct CivilDate {
    int64_t year;
    int month;
    int day;
};

CivilDate CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. On the last day of an era, 146096
    // - 100 + 4 - 1 = 145999 gives year 399; without the final term it would be 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

// Rounds towards negative infinity where plain division goes towards zero: -1 by 86400 gives -1,
// so the remainder stays non-negative for a positive divisor.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The digits of text[at, at + count) as a number, or -1 when any of them is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<LocalDateTime> Validated(int year, int month, int day, int hour, int minute, int second) {
    // The month must be checked before DaysInMonth uses it as an index. A -1 from Digits fails as
    // well, because no field may be negative.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
    if (day > DaysInMonth(year, month) || hour < 0 || hour > 23) return std::nullopt;
    if (minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    return MakeLocalDateTime(year, month, day, hour, minute, second);
}

// Wrapping arithmetic: absurd inputs give absurd dates, never undefined behaviour.
int64_t WrappingAdd(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t WrappingSub(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    if (std::isnan(seconds)) return {};
    const double micros = seconds * static_cast<double>(kMicrosPerSecond);
    // Rounding a value outside the int64_t range has no defined result, so such values, infinities
    // included, stop at the nearest end.
    if (micros >= 0x1p63) return {std::numeric_limits<int64_t>::max()};
    if (micros <= -0x1p63) return {std::numeric_limits<int64_t>::min()};
    return {std::llround(micros)};
}

double TimeSpan::TotalSeconds() const {
    return static_cast<double>(micros) / static_cast<double>(kMicrosPerSecond);
}

// Division truncates towards zero, so the parts of a negative span are zero or negative: -90 s has
// Minutes() -1 and Seconds() -30.
int TimeSpan::Days() const {
    return static_cast<int>(micros / kMicrosPerDay);
}
int TimeSpan::Hours() const {
    return static_cast<int>(micros / kMicrosPerHour % 24);
}
int TimeSpan::Minutes() const {
    return static_cast<int>(micros / kMicrosPerMinute % 60);
}
int TimeSpan::Seconds() const {
    return static_cast<int>(micros / kMicrosPerSecond % 60);
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
    return {WrappingAdd(a.micros, b.micros)};
}
TimeSpan operator-(TimeSpan a, TimeSpan b) {
    return {WrappingSub(a.micros, b.micros)};
}
TimeSpan operator-(TimeSpan a) {
    return {WrappingSub(0, a.micros)};
}

TimeSpan operator-(LocalDateTime a, LocalDateTime b) {
    return {WrappingSub(a.ticks, b.ticks)};
}
LocalDateTime operator+(LocalDateTime a, TimeSpan b) {
    return {WrappingAdd(a.ticks, b.micros)};
}
LocalDateTime operator-(LocalDateTime a, TimeSpan b) {
    return {WrappingSub(a.ticks, b.micros)};
}

// Fields are not checked here. Hours, minutes and seconds are simply summed, so second 60 lands on
// the next minute, but the month must be 1 to 12 for the day count to hold.
LocalDateTime MakeLocalDateTime(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = DaysFromCivil(year, month, day) + kDaysFrom0001To1970;
    // Unsigned from here on, so an extreme year wraps instead of overflowing a signed value.
    uint64_t seconds = static_cast<uint64_t>(days) * 86400u;
    seconds += static_cast<uint64_t>(int64_t{hour} * 3600 + int64_t{minute} * 60 + int64_t{second});
    return {static_cast<int64_t>(seconds * static_cast<uint64_t>(TimeSpan::kMicrosPerSecond))};
}

std::string FormatDateTime(LocalDateTime dateTime) {
    // Only the calendar the reader takes back: a clock pushed past either end writes that end.
    dateTime = std::clamp(dateTime, kEarliestDateTime, kLatestDateTime);
    const int64_t seconds = FloorDiv(dateTime.ticks, TimeSpan::kMicrosPerSecond);
    const int64_t days = FloorDiv(seconds, 86400);
    const int64_t ofDay = seconds - days * 86400;
    const CivilDate date = CivilFromDays(days - kDaysFrom0001To1970);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", date.month, date.day, date.year, ofDay / 3600,
                       ofDay / 60 % 60, ofDay % 60);
}

std::optional<LocalDateTime> ParseDateTime(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    const int month = Digits(text, 0, 2), day = Digits(text, 3, 2), year = Digits(text, 6, 4);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    return Validated(year, month, day, hour, minute, second);
}

std::optional<LocalDateTime> ParseIsoDateTime(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    return Validated(year, month, day, hour, minute, second);
}

std::string FormatHoursMinutesSeconds(TimeSpan span) {
    // Whole days and the sign are left out: 25 hours gives "01:00:00", and -90 s gives "00:01:30".
    return fmt::format("{:02}:{:02}:{:02}", std::abs(span.Hours()), std::abs(span.Minutes()),
                       std::abs(span.Seconds()));
}

std::string FormatMinutesSeconds(TimeSpan span) {
    // Hours are left out too, and minutes are not padded: 65 minutes gives "5:00".
    return fmt::format("{}:{:02}", std::abs(span.Minutes()), std::abs(span.Seconds()));
}

}  // namespace tk
