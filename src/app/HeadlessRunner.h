#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Script.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Log.h"

namespace tk {

class Game;

inline constexpr int kFramesPerSecond = 60;
inline constexpr float kFrameSeconds = 1.0f / kFramesPerSecond;

// round(seconds × 60).
int64_t FrameCountFor(double seconds);
// Game seconds at the start of frame `frame`, which is also the time after `frame` frames.
double FrameStartTime(int64_t frame);
// Whether `action` runs before frame `frame` is stepped: its time is at or before the frame's start.
// A nanosecond of slack keeps a decimal time that has no exact binary value on the frame it names.
bool IsDueBefore(const ScriptAction& action, int64_t frame);

// Where the simulated wall clock starts: the --clock time, or the real local time in whole seconds
// (a save only keeps whole seconds, so a fraction would only make runs differ in hidden ways).
LocalDateTime SimulatedClockStart(const std::optional<LocalDateTime>& clock);
LocalDateTime TruncateToWholeSeconds(LocalDateTime time);

// Why a press target cannot be pressed, for a script line: `object` is what the game found for `name`.
std::optional<std::string> PressTargetProblem(const GameObject& canvas, std::string_view name,
                                              const GameObject* object);

struct HeadlessRunSummary {
    int64_t frames = 0;  // frames stepped
    double time = 0;     // game seconds stepped
    bool quitByScript = false;
    bool quitByGame = false;
    std::vector<std::string>
        failures;  // actions that ran but could not do their work (a screenshot not written)
};

// Runs a game without a window in fixed 1/60 s frames, as fast as the machine allows. Before frame k
// is stepped, every script action due by then runs, in file order; after each frame the simulated
// wall clock advances by the frame. At the end (time up, a `quit` line, or the game asking to quit)
// the game is told to quit exactly once, which saves it.
//
// A `pause` works as minimising the window does: the game steps no frames and takes no presses
// until `resume`, while game time and the wall clock go on.
//
// A template over the game only so that the loop can be tested with a stand-in; the program uses
// HeadlessRunner. G offers Step(float), Pause(bool), Paused(), Quit(), QuitRequested(), canvas() and
// FindInterfaceObject(name).
template <class G>
class BasicHeadlessRunner {
  public:
    // Pictures need a renderer, which only the window build has; it sets this hook.
    using ScreenshotHook = std::function<bool(G& game, const std::string& file)>;
    // Adverts and debug options are played by whoever provides them.
    using ActionHandler = std::function<void(G& game, const ScriptAction& action)>;

    ScreenshotHook screenshotHook;
    ActionHandler advertHandler;
    ActionHandler debugHandler;
    // Why a `debug` line cannot run in this game, asked before the first frame; unset: any line goes.
    using ActionCheck = std::function<std::optional<std::string>(G& game, const ScriptAction& action)>;
    ActionCheck debugCheck;

    // `clock` is the one the game reads; it moves only through this runner from now on.
    BasicHeadlessRunner(G& game, ManualClock& clock) : game_(game), clock_(clock), clockStart_(clock.Now()) {}

    // Before the first frame: every line of the script can be carried out in this build and this game,
    // and so can the picture at the end. The first problem, as "FILE:LINE: why" for a script line.
    std::optional<std::string> Check(const Script& script,
                                     const std::optional<std::string>& finalScreenshot) const {
        TimeSpan clockOffset{};
        for (const ScriptAction& action : script.actions) {
            if (auto why = ActionProblem(action)) return ScriptLineError(script, action, *why);
            if (action.kind != ScriptActionKind::Clock) continue;
            // A save written past either end of the calendar could never be read back.
            clockOffset = clockOffset + TimeSpan::FromSeconds(action.clockSeconds);
            const LocalDateTime moved = clockStart_ + clockOffset + TimeSpan::FromSeconds(action.time);
            if (moved < kEarliestDateTime || moved > kLatestDateTime) {
                return ScriptLineError(script, action,
                                       "the clock would leave the calendar (years 1 to 9999)");
            }
        }
        if (finalScreenshot && !screenshotHook) return std::string(kNoScreenshots);
        return std::nullopt;
    }

    // Call Check first: actions that cannot run are skipped here.
    HeadlessRunSummary Run(const Script& script, double seconds,
                           const std::optional<std::string>& finalScreenshot) {
        HeadlessRunSummary summary;
        const int64_t frames = FrameCountFor(seconds);
        std::size_t next = 0;
        for (int64_t frame = 0; frame < frames; ++frame) {
            while (next < script.actions.size() && IsDueBefore(script.actions[next], frame)) {
                if (!Execute(script.actions[next++], summary)) {
                    summary.quitByScript = true;
                    break;
                }
                // After a wipe nothing more may touch the game: a purchase would save again.
                if (game_.QuitRequested()) break;
            }
            if (summary.quitByScript) break;
            if (game_.QuitRequested()) break;
            game_.Step(kFrameSeconds);
            ++frames_;
            UpdateClock();
            if (game_.QuitRequested()) break;
        }
        summary.quitByGame = game_.QuitRequested();
        if (finalScreenshot) TakeScreenshot(*finalScreenshot, summary);
        if (!quitSent_) {
            quitSent_ = true;
            game_.Quit();
        }
        summary.frames = frames_;
        summary.time = time();
        return summary;
    }

    int64_t frame() const { return frames_; }
    double time() const { return FrameStartTime(frames_); }

  private:
    static constexpr std::string_view kNoScreenshots = "screenshots need the window build";

    std::optional<std::string> ActionProblem(const ScriptAction& action) const {
        switch (action.kind) {
            case ScriptActionKind::Press:
                return PressTargetProblem(game_.canvas(), action.name,
                                          game_.FindInterfaceObject(action.name));
            case ScriptActionKind::Tap:
                return PressTargetProblem(game_.canvas(), kTapButtonName,
                                          game_.FindInterfaceObject(kTapButtonName));
            case ScriptActionKind::Advert:
                if (!advertHandler) return std::string("adverts are not available in this build");
                break;
            case ScriptActionKind::Debug:
                if (!debugHandler) return std::string("debug options are not available in this build");
                if (debugCheck) return debugCheck(game_, action);
                break;
            case ScriptActionKind::Screenshot:
                if (!screenshotHook) return std::string(kNoScreenshots);
                break;
            case ScriptActionKind::Pause:
            case ScriptActionKind::Resume:
            case ScriptActionKind::Quit:
            case ScriptActionKind::Clock:
                break;
        }
        return std::nullopt;
    }

    // False for `quit`: the loop ends there.
    bool Execute(const ScriptAction& action, HeadlessRunSummary& summary) {
        switch (action.kind) {
            case ScriptActionKind::Press:
                Press(action, action.name);
                break;
            case ScriptActionKind::Tap:
                Press(action, kTapButtonName);
                break;
            case ScriptActionKind::Pause:
                game_.Pause(true);
                break;
            case ScriptActionKind::Resume:
                game_.Pause(false);
                break;
            case ScriptActionKind::Quit:
                return false;
            case ScriptActionKind::Clock:
                clockOffset_ = clockOffset_ + TimeSpan::FromSeconds(action.clockSeconds);
                UpdateClock();
                break;
            case ScriptActionKind::Advert:
                if (advertHandler) advertHandler(game_, action);
                break;
            case ScriptActionKind::Debug:
                if (debugHandler) debugHandler(game_, action);
                break;
            case ScriptActionKind::Screenshot:
                TakeScreenshot(action.name, summary);
                break;
        }
        return true;
    }

    // As a tap on the screen: a hidden or unusable button ignores it.
    void Press(const ScriptAction& action, std::string_view name) {
        if (game_.Paused()) {
            // Nobody taps a minimised window.
            Log::Write("script line " + std::to_string(action.line) +
                       ": the game is paused; nothing takes the press");
            return;
        }
        if (GameObject* object = game_.FindInterfaceObject(name)) {
            if (Button* button = object->GetComponent<Button>()) button->Press();
        }
    }

    void TakeScreenshot(const std::string& file, HeadlessRunSummary& summary) {
        if (!screenshotHook) {
            summary.failures.push_back(std::string(kNoScreenshots));
        } else if (!screenshotHook(game_, file)) {
            summary.failures.push_back("could not write the screenshot '" + file + "'");
        }
    }

    // From the start each time rather than step by step: 1/60 s is no whole number of microseconds,
    // and adding it up would drift.
    void UpdateClock() { clock_.Set(clockStart_ + clockOffset_ + TimeSpan::FromSeconds(time())); }

    G& game_;
    ManualClock& clock_;
    LocalDateTime clockStart_;
    TimeSpan clockOffset_{};
    int64_t frames_ = 0;
    bool quitSent_ = false;
};

using HeadlessRunner = BasicHeadlessRunner<Game>;

}  // namespace tk
