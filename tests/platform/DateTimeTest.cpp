/*
 * Pins down the date and time arithmetic and its text forms. Dates and spans are 64-bit
 * microsecond counts, so most tests build a value from calendar parts, add or subtract spans, and
 * compare the count or the formatted text. The saved form has to survive a round trip through
 * FormatDateTime and ParseDateTime, even for times outside the calendar. Extreme and non-finite
 * input must give a defined result.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/DateTime.h"

namespace tk {
namespace {

// Widened to 64 bits at the first factor so that the products are not computed as int. Parts may
// exceed their usual range: 26 hours and 5 minutes is a valid call.
TimeSpan Span(int days, int hours, int minutes, int seconds, int64_t micros = 0) {
    return {((((int64_t{days} * 24 + hours) * 60 + minutes) * 60 + seconds) * TimeSpan::kMicrosPerSecond) +
            micros};
}

TEST(DateTime, CountsMicrosecondsFromTheFirstDayOfYearOne) {
    EXPECT_EQ(MakeLocalDateTime(1, 1, 1, 0, 0, 0).ticks, 0);
    EXPECT_EQ(FormatDateTime(LocalDateTime{}), "01/01/0001 00:00:00");
    // 2000-01-01 is 730119 days after 0001-01-01.
    EXPECT_EQ(MakeLocalDateTime(2000, 1, 1, 0, 0, 0).ticks, 730119LL * 86400 * 1000000);
    // April has 30 days, so noon on May 1 is one day and one second after 11:59:59 on April 30.
    EXPECT_EQ(MakeLocalDateTime(2026, 5, 1, 12, 0, 0) - MakeLocalDateTime(2026, 4, 30, 11, 59, 59),
              Span(1, 0, 0, 1));
    EXPECT_LT(MakeLocalDateTime(2026, 5, 1, 12, 0, 0), MakeLocalDateTime(2026, 5, 1, 12, 0, 1));
}

TEST(DateTime, FormatsWithWholeSecondsDroppingTheFraction) {
    // One microsecond short of the next second: rounding would print :10.
    const LocalDateTime t = MakeLocalDateTime(2026, 5, 1, 7, 8, 9) + TimeSpan{999999};
    EXPECT_EQ(FormatDateTime(t), "05/01/2026 07:08:09");
    EXPECT_EQ(FormatDateTime(MakeLocalDateTime(9999, 12, 31, 23, 59, 59)), "12/31/9999 23:59:59");
}

TEST(DateTime, CrossesMonthYearAndLeapDayBoundaries) {
    // Both kinds of century year are here: 1900 is not a leap year, while 2000, divisible by 400,
    // is.
    const struct {
        LocalDateTime start;
        const char* oneSecondLater;
    } cases[] = {
        {MakeLocalDateTime(2024, 2, 28, 23, 59, 59), "02/29/2024 00:00:00"},
        {MakeLocalDateTime(2023, 2, 28, 23, 59, 59), "03/01/2023 00:00:00"},
        {MakeLocalDateTime(1900, 2, 28, 23, 59, 59), "03/01/1900 00:00:00"},
        {MakeLocalDateTime(2000, 2, 28, 23, 59, 59), "02/29/2000 00:00:00"},
        {MakeLocalDateTime(2025, 12, 31, 23, 59, 59), "01/01/2026 00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.start + Span(0, 0, 0, 1)), c.oneSecondLater);
}

TEST(DateTime, EveryFormattedDateParsesBackToTheSameSecond) {
    // Steps of 97 visit 104 years from 1 to 9992, leap years and common ones. Hour, minute and
    // second are derived from the date so that they vary too.
    for (int year = 1; year <= 9999; year += 97) {
        for (int month = 1; month <= 12; ++month) {
            // These days exist in the month whatever the year, so MakeLocalDateTime gets real
            // dates only.
            const int lastDay = month == 2 ? 28 : 30;
            for (const int day : {1, 15, lastDay}) {
                const LocalDateTime t =
                    MakeLocalDateTime(year, month, day, (day * 7) % 24, (month * 13) % 60, year % 60);
                const auto back = ParseDateTime(FormatDateTime(t));
                ASSERT_TRUE(back) << FormatDateTime(t);
                // Exact equality holds because the inputs are whole seconds; a fraction would be
                // lost in the text.
                ASSERT_EQ(back->ticks, t.ticks) << FormatDateTime(t);
            }
        }
    }
}

TEST(DateTime, ParsesOnlyTheExactSavedForm) {
    EXPECT_EQ(ParseDateTime("02/29/2024 23:59:59"), MakeLocalDateTime(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(ParseDateTime("01/01/0001 00:00:00"), LocalDateTime{});
    // The entries break the form in different ways: missing digits, other separators, spaces at
    // either end, a sign, trailing text, and values outside the clock or calendar. Second 60 is
    // refused too, so there are no leap seconds.
    const char* refused[] = {
        "",
        "0",
        "5/1/2026 12:00:00",
        "05/01/26 12:00:00",
        "05/01/2026 12:00",
        "05/01/2026 12:00:00 ",
        " 05/01/2026 12:00:00",
        "05/01/2026T12:00:00",
        "05-01-2026 12:00:00",
        "2026-05-01 12:00:00",
        "+5/01/2026 12:00:00",
        "05/01/2026 12:00:0x",
        "00/10/2026 00:00:00",
        "13/01/2026 00:00:00",
        "01/00/2026 00:00:00",
        "04/31/2026 00:00:00",
        "02/29/2023 00:00:00",
        "02/29/1900 00:00:00",
        "01/01/0000 00:00:00",
        "01/01/2026 24:00:00",
        "01/01/2026 23:60:00",
        "01/01/2026 23:59:60",
        "05/01/2026 1:00:00 PM",
    };
    for (const char* text : refused) EXPECT_FALSE(ParseDateTime(text)) << text;
}

TEST(DateTime, ParsesTheCommandLineForm) {
    EXPECT_EQ(ParseIsoDateTime("2026-05-01T12:00:00"), MakeLocalDateTime(2026, 5, 1, 12, 0, 0));
    EXPECT_EQ(ParseIsoDateTime("2026-05-01 12:00:00"), MakeLocalDateTime(2026, 5, 1, 12, 0, 0));
    // The separator may be a capital T or a space. A zone letter is refused, since these are local
    // times.
    for (const char* text : {"2026-05-01", "2026-5-01T12:00:00", "2026-02-30T00:00:00", "2026-05-01t12:00:00",
                             "2026-05-01T12:00:00Z", "05/01/2026 12:00:00"}) {
        EXPECT_FALSE(ParseIsoDateTime(text)) << text;
    }
}

TEST(DateTime, SpanComponentsCarryTheSignOfTheSpan) {
    const TimeSpan forward = Span(1, 2, 3, 4, 500000);
    EXPECT_EQ(forward.Days(), 1);
    EXPECT_EQ(forward.Hours(), 2);
    EXPECT_EQ(forward.Minutes(), 3);
    EXPECT_EQ(forward.Seconds(), 4);
    // 86400 + 7200 + 180 + 4.5 seconds. Seconds() gives just the whole part, 4.
    EXPECT_DOUBLE_EQ(forward.TotalSeconds(), 93784.5);

    const TimeSpan back = -forward;
    // Each part is cut towards zero. Rounding down instead would give -2 days and positive
    // remainders.
    EXPECT_EQ(back.Days(), -1);
    EXPECT_EQ(back.Hours(), -2);
    EXPECT_EQ(back.Minutes(), -3);
    EXPECT_EQ(back.Seconds(), -4);
    EXPECT_DOUBLE_EQ(back.TotalSeconds(), -93784.5);
}

TEST(DateTime, SpansFromSeconds) {
    EXPECT_EQ(TimeSpan::FromSeconds(59.7).micros, 59700000);
    // This is -0.4 microseconds, less than the smallest step.
    EXPECT_EQ(TimeSpan::FromSeconds(-0.0000004).micros, 0);
    EXPECT_EQ(TimeSpan::FromSeconds(500).micros, 500000000);
    // NaN becomes zero, and values too large for 64 bits stop at its ends. Casting such a double
    // straight to an integer is undefined in C++.
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")).micros, 0);
    EXPECT_EQ(TimeSpan::FromSeconds(1e300).micros, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(TimeSpan::FromSeconds(-1e300).micros, std::numeric_limits<int64_t>::min());
    const LocalDateTime start = MakeLocalDateTime(2026, 5, 1, 12, 0, 0);
    EXPECT_EQ(start + TimeSpan::FromSeconds(60) - start, Span(0, 0, 1, 0));
}

TEST(DateTime, TimeSpanPatterns) {
    // Both patterns show parts, not totals, and no sign: 26:05:00 prints as 02:05:00 because whole
    // days are left out, and the short form leaves out hours as well. Its minutes are not padded.
    // The last row has no positive counterpart in 64 bits, so plain negation cannot be used to
    // drop its sign.
    const struct {
        TimeSpan span;
        const char* hoursMinutesSeconds;
        const char* minutesSeconds;
    } cases[] = {
        {Span(0, 0, 0, 0), "00:00:00", "0:00"},
        {Span(0, 26, 5, 0), "02:05:00", "5:00"},
        {Span(1, 2, 3, 4), "02:03:04", "3:04"},
        {Span(0, 0, 0, 59, 900000), "00:00:59", "0:59"},
        {TimeSpan::FromSeconds(500), "00:08:20", "8:20"},
        {TimeSpan::FromSeconds(250), "00:04:10", "4:10"},
        {Span(0, 1, 1, 5), "01:01:05", "1:05"},
        {Span(0, 23, 59, 59, 999999), "23:59:59", "59:59"},
        {-Span(0, 1, 2, 3), "01:02:03", "2:03"},
        {TimeSpan{std::numeric_limits<int64_t>::min()}, "04:00:54", "0:54"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatHoursMinutesSeconds(c.span), c.hoursMinutesSeconds) << c.span.micros;
        EXPECT_EQ(FormatMinutesSeconds(c.span), c.minutesSeconds) << c.span.micros;
    }
}

TEST(DateTime, AbsurdValuesGiveSomeTextNotAFault) {
    // Just some text is asked for, as these counts lie far outside years 1 to 9999.
    EXPECT_FALSE(FormatDateTime(LocalDateTime{std::numeric_limits<int64_t>::min()}).empty());
    EXPECT_FALSE(FormatDateTime(LocalDateTime{std::numeric_limits<int64_t>::max()}).empty());
    EXPECT_FALSE(
        FormatDateTime(MakeLocalDateTime(INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX)).empty());
    EXPECT_FALSE(
        FormatDateTime(MakeLocalDateTime(INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN)).empty());
    const LocalDateTime late{std::numeric_limits<int64_t>::max()};
    // One past the largest count. The test asks only for a result other than zero and leaves open
    // which one.
    EXPECT_NE((late + TimeSpan{1}).ticks, 0);
    EXPECT_NE((LocalDateTime{} - late).micros, 0);
}

TEST(DateTimeText, TimesPastTheCalendarAreWrittenAsItsEndsAndReadBack) {
    // 1e10 seconds is about 317 years, well past either end of the calendar.
    const LocalDateTime before = kEarliestDateTime - TimeSpan::FromSeconds(1e10);
    const LocalDateTime after = kLatestDateTime + TimeSpan::FromSeconds(1e10);
    EXPECT_EQ(FormatDateTime(before), "01/01/0001 00:00:00");
    EXPECT_EQ(FormatDateTime(after), "12/31/9999 23:59:59");
    for (const LocalDateTime time : {before, after, kEarliestDateTime, kLatestDateTime}) {
        // ParseDateTime refuses years outside 0001 to 9999, so a time written unclamped could not
        // be read again.
        EXPECT_TRUE(ParseDateTime(FormatDateTime(time)).has_value()) << FormatDateTime(time);
    }
}

}  // namespace
}  // namespace tk
