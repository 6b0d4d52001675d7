/*
 * Declares the simulator's play flags and, once CLI11 has parsed them, turns their raw texts into
 * a checked PlayOptions. The check works in layers: a profile fills in the player, sessions and
 * absence first, then the single flags overwrite parts of that, so a profile acts as a set of
 * defaults. Later checks look at the merged result rather than at the flags, which is why --days
 * is accepted with either --sessions or --profile. The first problem found ends the check with a
 * message and no options.
 */
#include "app/PlayOptions.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/PlayProfiles.h"
#include "platform/BoundedInput.h"

namespace tk {

namespace {

// A tap a frame is the most the simulator can press.
constexpr double kMaxTapsPerSecond = 60;
constexpr double kMaxTimelineSeconds = 1e6;

// The whole text must be one finite number: "5x" leaves a rest and is refused, as are an empty
// text and a leading space or plus. from_chars itself accepts "inf" and "nan", hence the isfinite
// test.
std::optional<double> ReadNumber(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// CLI11 throws when asked about a flag that was not declared, so DeclarePlayOptions must have run
// on the same app.
bool Given(const CLI::App& app, const char* flag) {
    return app.count(flag) > 0;
}

// Built from the profile table, so the help text and the error message follow it when a profile is
// added: now "active, casual, idle".
std::string ProfileNames() {
    std::string names;
    for (const PlayProfile& p : PlayProfiles()) names += (names.empty() ? "" : ", ") + std::string(p.name);
    return names;
}

}  // namespace

// The flags are bound to strings, so number and word errors are worded by CheckPlayOptions instead
// of CLI11. The parse writes through these references: `raw` must still exist then.
void DeclarePlayOptions(CLI::App& app, RawPlayOptions& raw) {
    app.add_option("--autoplay", raw.autoplay,
                   "Headless: a built-in player buys: cheapest, best-return or offline (what raises the "
                   "pay while away); it watches adverts with --adverts finish|skip|fail or --no-ads")
        ->type_name("POLICY");
    app.add_option("--taps-per-second", raw.tapsPerSecond, "The built-in player's taps (default 0)")
        ->type_name("N");
    app.add_option("--sessions", raw.sessions,
                   "Headless: play only at these times each day, e.g. 08:00+300,12:30+180 (HH:MM+SECONDS), "
                   "instead of --seconds")
        ->type_name("LIST");
    app.add_option("--days", raw.days, "How many days of --sessions to play (default 1)")->type_name("N");
    app.add_option("--absence", raw.absence,
                   "Between sessions the app is in the background (default) or closed and started again")
        ->type_name("background|closed");
    app.add_option("--timeline", raw.timeline,
                   "Headless: write a row of the state every --timeline-seconds (CSV)")
        ->type_name("FILE");
    app.add_option("--timeline-seconds", raw.timelineSeconds,
                   "Game seconds between timeline rows (default 60)")
        ->type_name("S");
    app.add_option(
           "--profile", raw.profile,
           "Headless: a kind of player with its policy, adverts, taps and sessions: " + ProfileNames())
        ->type_name("NAME");
}

std::optional<PlayOptions> CheckPlayOptions(const CLI::App& app, const RawPlayOptions& raw,
                                            const PlayContext& context, std::string& error) {
    PlayOptions out;
    auto fail = [&](std::string message) -> std::optional<PlayOptions> {
        error = std::move(message);
        return std::nullopt;
    };
    // The other four flags need no entry here: each is refused further down unless one of these
    // came with it.
    for (const char* flag : {"--autoplay", "--sessions", "--timeline", "--profile"})
        if (Given(app, flag) && !context.headless) return fail(fmt::format("{} needs --headless", flag));

    for (const char* flag : {"--autoplay", "--sessions", "--timeline", "--profile"})
        if (Given(app, flag) && context.control)
            return fail(fmt::format("{} plays a run by itself: it cannot be combined with --control", flag));

    const PlayProfile* profile = nullptr;
    if (Given(app, "--profile")) {
        profile = PlayProfileNamed(raw.profile);
        if (!profile)
            return fail(
                fmt::format("--profile must be one of {}, not '{}'", ProfileNames(), Quotable(raw.profile)));
        out.profile = raw.profile;
        // For "casual" this gives the cheapest policy, no adverts and 2 taps a second.
        out.autoplay = AutoplayOptions{profile->policy, profile->adverts, profile->tapsPerSecond};
        // The profile's own sessions, unless --sessions says otherwise.
        out.sessions = ParseSessions(profile->sessions).sessions;
        out.absence = profile->absence;
    }
    if (Given(app, "--autoplay")) {
        const std::optional<AutoplayPolicy> policy = AutoplayPolicyNamed(raw.autoplay);
        if (!policy)
            return fail(fmt::format("--autoplay must be one of cheapest, best-return or offline, not '{}'",
                                    Quotable(raw.autoplay)));
        // With a profile its taps and adverts stay and the policy alone changes: --profile active
        // --autoplay cheapest still taps 4 times a second.
        if (!out.autoplay) out.autoplay = AutoplayOptions{};
        out.autoplay->policy = *policy;
        if (!profile) out.autoplay->adverts = false;
    }
    // Comes after both blocks above, since it overrides the profile's advert choice in either
    // direction and the plain --autoplay default of none.
    if (out.autoplay && context.advertsGiven) out.autoplay->adverts = context.advertsWatched;
    if (Given(app, "--taps-per-second")) {
        if (!out.autoplay) return fail("--taps-per-second needs --autoplay or --profile");
        const std::optional<double> taps = ReadNumber(raw.tapsPerSecond);
        if (!taps || *taps < 0 || *taps > kMaxTapsPerSecond)
            return fail(fmt::format("--taps-per-second must be a number from 0 to {:.0f}, not '{}'",
                                    kMaxTapsPerSecond, Quotable(raw.tapsPerSecond)));
        out.autoplay->tapsPerSecond = *taps;
    }
    if (Given(app, "--sessions")) {
        SessionsParse parsed = ParseSessions(raw.sessions);
        if (!parsed.error.empty()) return fail("--sessions: " + parsed.error);
        // Replaces the profile's list as a whole; the two are not merged.
        out.sessions = std::move(parsed.sessions);
    }
    // Tested on the merged sessions, so a profile's own schedule also rules out --seconds; the
    // message names the flag the sessions came from.
    if (out.sessions && context.secondsGiven)
        return fail(profile && !Given(app, "--sessions")
                        ? "--profile plays its sessions: give --days, not --seconds"
                        : "--sessions says how long to play: give --days, not --seconds");
    if (Given(app, "--days")) {
        if (!out.sessions) return fail("--days needs --sessions or --profile");
        int days = 0;
        const auto [end, ec] = std::from_chars(raw.days.data(), raw.days.data() + raw.days.size(), days);
        // "1.5" stops at the dot and a number too big for an int sets `ec`; both are refused.
        if (raw.days.empty() || ec != std::errc{} || end != raw.days.data() + raw.days.size() || days < 1 ||
            days > kMaxSessionDays)
            return fail(fmt::format("--days must be a whole number from 1 to {}, not '{}'", kMaxSessionDays,
                                    Quotable(raw.days)));
        out.days = days;
    }
    if (Given(app, "--absence")) {
        if (!out.sessions) return fail("--absence needs --sessions or --profile");
        const std::optional<Absence> absence = AbsenceNamed(raw.absence);
        if (!absence)
            return fail(
                fmt::format("--absence must be background or closed, not '{}'", Quotable(raw.absence)));
        out.absence = *absence;
    }
    if (Given(app, "--timeline")) {
        std::error_code ec;
        const std::filesystem::path path(raw.timeline);
        // A bare name such as "run.csv" has no parent path, so the current folder is checked
        // instead.
        const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
        if (raw.timeline.empty() || std::filesystem::is_directory(path, ec))
            return fail("--timeline needs a file name");
        if (!std::filesystem::is_directory(folder, ec))
            return fail(fmt::format("--timeline: folder '{}' does not exist", QuotablePath(folder.string())));
        out.timelineFile = raw.timeline;
    }
    if (Given(app, "--timeline-seconds")) {
        if (!out.timelineFile) return fail("--timeline-seconds needs --timeline");
        const std::optional<double> every = ReadNumber(raw.timelineSeconds);
        // The lower bound is one simulated frame: 0.0167 passes, 0.0166 does not.
        if (!every || !(*every >= 1.0 / 60.0) || *every > kMaxTimelineSeconds)
            return fail(fmt::format("--timeline-seconds must be a number from 1/60 to {:.0f}, not '{}'",
                                    kMaxTimelineSeconds, Quotable(raw.timelineSeconds)));
        out.timelineSeconds = *every;
    }
    return out;
}

}  // namespace tk
