/*
 * Checks that ManualClock, read through the Clock interface, stands still until Advance or Set
 * moves it: 12:00:00 plus 90.5 seconds less an hour is 11:01:30.5, printed as 11:01:30 because
 * formatting drops the fraction.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace tk {
namespace {

TEST(ManualClock, MovesOnlyWhenTold) {
    ManualClock manual(MakeLocalDateTime(2026, 5, 1, 12, 0, 0));
    const Clock& clock = manual;
    EXPECT_EQ(FormatDateTime(clock.Now()), "05/01/2026 12:00:00");
    EXPECT_EQ(clock.Now(), clock.Now());

    manual.Advance(TimeSpan::FromSeconds(90.5));
    EXPECT_EQ(clock.Now() - MakeLocalDateTime(2026, 5, 1, 12, 0, 0), TimeSpan::FromSeconds(90.5));

    manual.Advance(TimeSpan::FromSeconds(-3600));  // the player sets the device clock back
    EXPECT_EQ(FormatDateTime(clock.Now()), "05/01/2026 11:01:30");

    manual.Set(LocalDateTime{});
    EXPECT_EQ(clock.Now(), LocalDateTime{});
}

}  // namespace
}  // namespace tk
