#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/PlayOptions.h"
#include "app/PlayStats.h"
#include "app/Script.h"
#include "platform/Clock.h"

namespace tk {

class Game;

// What the program gives a played run: a fresh game on its store and clock (again after each
// closing of the app), and its hooks on each runner (adverts, debug lines, screenshots).
struct SessionHost {
    std::function<std::unique_ptr<Game>()> makeGame;
    std::function<void(HeadlessRunner& runner)> connect;
};

struct SessionRunResult {
    std::unique_ptr<Game> game;          // the last one, for the dump
    HeadlessRunSummary summary;          // over the whole run
    std::optional<std::string> problem;  // the run could not start: a script line, a picture
    PlayStats stats;
    std::vector<std::string> failures;  // the timeline could not be written
};

// A run of the simulator with the built-in player, a schedule of sessions and a timeline, any of
// them. Without sessions it plays `seconds` in one go. With sessions, the wall clock starts at the
// first session; between two, in the background, the game is paused, the clock moves on to the
// next one and the game resumes; closed, the game quits (saving), and a new one starts on the save
// when the next session begins. The script's times count the game seconds played, over every
// session, and a `quit` line ends the whole run.
SessionRunResult RunSessions(const PlayOptions& play, const Script& script, double seconds,
                             ManualClock& clock, const std::optional<std::string>& finalScreenshot,
                             const SessionHost& host);

}  // namespace tk
