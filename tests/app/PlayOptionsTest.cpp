/*
 * Checks how command-line flags become the options for automatic play, calling the parser directly
 * without starting the program. A result holds either options or an error with an exit status, so
 * tests assert that the options exist before reading them. A profile fills in a whole player and
 * single flags then replace parts of it; flags that depend on others are refused when those are
 * absent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ProgramRun.h"

namespace tk {
namespace {

using app_testing::TempFolder;

TEST(PlayOptionsTest, AProfileSetsThePlayerAndEachFlagOverridesItsPart) {
    const CommandLineResult plain = ParseCommandLine({"--headless", "--profile", "casual"});
    ASSERT_TRUE(plain.options) << plain.error;
    const PlayOptions& casual = plain.options->play;
    // Both are optional and are dereferenced below, so the test has to stop here if the profile
    // left one empty.
    ASSERT_TRUE(casual.autoplay && casual.sessions);
    EXPECT_EQ(casual.autoplay->policy, AutoplayPolicy::Cheapest);
    EXPECT_FALSE(casual.autoplay->adverts);
    EXPECT_EQ(casual.absence, Absence::Closed);
    EXPECT_EQ(casual.days, 1);

    // Every value differs from what the profile alone gave above, so an override that was ignored
    // would show.
    const CommandLineResult changed = ParseCommandLine(
        {"--headless", "--profile", "casual", "--autoplay", "offline", "--adverts", "finish",
         "--taps-per-second", "3", "--sessions", "10:00+60", "--days", "7", "--absence", "background"});
    ASSERT_TRUE(changed.options) << changed.error;
    const PlayOptions& play = changed.options->play;
    EXPECT_EQ(play.autoplay->policy, AutoplayPolicy::Offline);
    EXPECT_TRUE(play.autoplay->adverts) << "--adverts finish: the player watches them";
    EXPECT_EQ(play.autoplay->tapsPerSecond, 3);
    // The given list replaces the profile's sessions and is not added to them.
    EXPECT_EQ(play.sessions->size(), 1u);
    EXPECT_EQ(play.days, 7);
    EXPECT_EQ(play.absence, Absence::Background);

    const CommandLineResult never =
        ParseCommandLine({"--headless", "--profile", "active", "--adverts", "never"});
    ASSERT_TRUE(never.options) << never.error;
    EXPECT_FALSE(never.options->play.autoplay->adverts);
    const CommandLineResult bare = ParseCommandLine({"--headless", "--autoplay", "best-return"});
    ASSERT_TRUE(bare.options) << bare.error;
    EXPECT_FALSE(bare.options->play.autoplay->adverts) << "no adverts unless asked for";
    // Automatic play alone brings no sessions; they come from a profile or from their own flag.
    EXPECT_FALSE(bare.options->play.sessions);
}

TEST(PlayOptionsTest, RefusesWithALineThatNamesTheFlag) {
    // A real folder, used both as a timeline path that is wrong for being a folder and as the home
    // of a valid one, so that in the last case only the interval of 0 is at fault.
    TempFolder scratch;
    struct Case {
        std::vector<std::string> args;
        std::string flag;
    };
    // Some cases hold a bad value, others a good value in bad company: --days without sessions, or
    // --seconds beside sessions. The idle profile also conflicts with --seconds, because it brings
    // sessions of its own.
    const std::vector<Case> cases = {
        {{"--autoplay", "cheapest"}, "--autoplay"},  // not headless
        {{"--headless", "--autoplay", "greedy"}, "--autoplay"},
        {{"--headless", "--profile", "pro"}, "--profile"},
        {{"--headless", "--taps-per-second", "2"}, "--taps-per-second"},
        {{"--headless", "--autoplay", "cheapest", "--taps-per-second", "61"}, "--taps-per-second"},
        {{"--headless", "--autoplay", "cheapest", "--taps-per-second", "-1"}, "--taps-per-second"},
        {{"--headless", "--sessions", "25:00+60"}, "--sessions"},
        {{"--headless", "--sessions", "10:00+60", "--seconds", "60"}, "--seconds"},
        {{"--headless", "--profile", "idle", "--seconds", "60"}, "--seconds"},
        {{"--headless", "--days", "2"}, "--days"},
        {{"--headless", "--sessions", "10:00+60", "--days", "0"}, "--days"},
        {{"--headless", "--sessions", "10:00+60", "--days", "1.5"}, "--days"},
        {{"--headless", "--absence", "closed"}, "--absence"},
        {{"--headless", "--sessions", "10:00+60", "--absence", "asleep"}, "--absence"},
        {{"--headless", "--timeline", "/no/such/folder/t.csv"}, "--timeline"},
        {{"--headless", "--timeline", scratch.Path().string()}, "--timeline"},
        {{"--headless", "--timeline-seconds", "10"}, "--timeline-seconds"},
        {{"--headless", "--timeline", scratch / "t.csv", "--timeline-seconds", "0"}, "--timeline-seconds"},
    };
    for (const Case& c : cases) {
        const CommandLineResult result = ParseCommandLine(c.args);
        EXPECT_FALSE(result.options) << c.args.back();
        EXPECT_EQ(result.exitStatus, 2);
        // When two flags conflict, the message must name the one listed in the case, so a change
        // in which flag gets the blame fails here.
        EXPECT_NE(result.error.find(c.flag), std::string::npos) << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    }
}

}  // namespace
}  // namespace tk
