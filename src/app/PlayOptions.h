#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Sessions.h"

namespace CLI {
class App;
}

namespace tk {

// The simulator's built-in player, its schedule and its time series, as the command line set them.
struct PlayOptions {
    std::optional<AutoplayOptions> autoplay;            // --autoplay, or a --profile's
    std::optional<std::vector<DailySession>> sessions;  // --sessions, or a --profile's
    int days = 1;
    Absence absence = Absence::Background;
    std::optional<std::string> timelineFile;
    double timelineSeconds = 60;
    std::string profile;  // the --profile it came from, if any
};

// The texts as given, read by CheckPlayOptions.
struct RawPlayOptions {
    std::string autoplay, tapsPerSecond, sessions, days, absence, timeline, timelineSeconds, profile;
};

void DeclarePlayOptions(CLI::App& app, RawPlayOptions& raw);

// What the rest of the command line says that matters here.
struct PlayContext {
    bool headless = false;
    bool secondsGiven = false;
    bool advertsWatched = false;  // --adverts finish|skip|fail or --no-ads: the player takes the adverts
    bool advertsGiven = false;    // --adverts or --no-ads was given at all
    bool control = false;         // --control drives the run from outside
};

// The options, or the first problem as one line naming its flag.
std::optional<PlayOptions> CheckPlayOptions(const CLI::App& app, const RawPlayOptions& raw,
                                            const PlayContext& context, std::string& error);

}  // namespace tk
