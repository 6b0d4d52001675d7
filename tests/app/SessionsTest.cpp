/*
 * Checks the schedule text and its dating: ParseSessions turns HH:MM+SECONDS entries, joined by
 * commas, into sessions or an error, and PlanSessions lays the parsed sessions over calendar days.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Sessions.h"

namespace tk {
namespace {

TEST(SessionsTest, ReadsASchedule) {
    const SessionsParse parsed = ParseSessions("08:00+300,12:30+180.5,23:50+1200");
    ASSERT_EQ(parsed.error, "");
    // Starts are counted in seconds from midnight, so 12:30 is 43200 + 1800 = 45000. The last
    // session runs 20 minutes past 23:50 into the next day, which is accepted because it ends
    // before 08:00.
    const std::vector<DailySession> expected = {
        {8 * 3600, 300}, {12 * 3600 + 1800, 180.5}, {23 * 3600 + 3000, 1200}};
    EXPECT_EQ(parsed.sessions, expected);
}

TEST(SessionsTest, RefusesWhatIsNoSchedule) {
    struct Case {
        const char* text;
        const char* why;  // a part of the message
    };
    // The last two rows are overlaps: 08:00+3600 runs to 09:00, past 08:30, and 23:00+10000 ends
    // at 01:46:40, past the next day's 01:00.
    const Case cases[] = {
        {"", "HH:MM+SECONDS"},
        {"08:00", "HH:MM+SECONDS"},
        {"8:00+300", "time of day"},
        {"24:00+300", "time of day"},
        {"08:60+300", "time of day"},
        {"08:00+0", "length"},
        {"08:00+-5", "length"},
        {"08:00+nan", "length"},
        {"08:00+90000", "length"},
        {"08:00+300,", "HH:MM+SECONDS"},
        {"12:00+60,08:00+60", "order of the day"},
        {"08:00+60,08:00+60", "order of the day"},
        {"08:00+3600,08:30+60", "before the session ahead"},
        {"01:00+60,23:00+10000", "next day"},
    };
    for (const Case& c : cases) {
        const SessionsParse parsed = ParseSessions(c.text);
        EXPECT_TRUE(parsed.sessions.empty()) << c.text;
        EXPECT_NE(parsed.error.find(c.why), std::string::npos) << c.text << ": " << parsed.error;
    }
}

// The first day is the date of the start; what began before the start that day is left out.
TEST(SessionsTest, PlansEachDayFromTheStartsDate) {
    const std::vector<DailySession> daily = ParseSessions("08:00+300,20:00+600").sessions;
    // Two days of two sessions make four; 08:00 on the 4th lies before the noon start, so three
    // remain.
    const std::vector<PlannedSession> planned =
        PlanSessions(daily, 2, MakeLocalDateTime(2026, 5, 4, 12, 0, 0));
    ASSERT_EQ(planned.size(), 3u);
    EXPECT_EQ(planned[0].start, MakeLocalDateTime(2026, 5, 4, 20, 0, 0));
    EXPECT_EQ(planned[0].seconds, 600);
    EXPECT_EQ(planned[1].start, MakeLocalDateTime(2026, 5, 5, 8, 0, 0));
    EXPECT_EQ(planned[2].start, MakeLocalDateTime(2026, 5, 5, 20, 0, 0));
    EXPECT_EQ(PlanSessions(daily, 1, MakeLocalDateTime(2026, 5, 4, 0, 0, 0)).size(), 2u);
    EXPECT_TRUE(PlanSessions(daily, 1, MakeLocalDateTime(2026, 5, 4, 21, 0, 0)).empty());
}

}  // namespace
}  // namespace tk
