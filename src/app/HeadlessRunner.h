#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Script.h"
#include "app/TextOutput.h"
#include "dump/StateDump.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/KeyHandler.h"
#include "engine/ui/PressTargets.h"
#include "platform/BoundedInput.h"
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

// What one action did, for whoever asked for it now rather than at a time (the --control protocol).
struct ActionOutcome {
    bool quit = false;     // the action was `quit`: the run ends
    bool pressed = false;  // press and tap: the named button took the press
    std::string failure;   // it ran but could not do its work (a picture or dump not written)
};

// Runs a game without a window in fixed 1/60 s frames, as fast as the machine allows. Before frame k
// is stepped, every script action due by then runs, in file order; after each frame the simulated
// wall clock advances by the frame. At the end (time up, a `quit` line, or the game asking to quit)
// the game is told to quit exactly once, which saves it.
//
// A `pause` works as minimising the window does: the game steps no frames and takes no presses
// until `resume`, while game time and the wall clock go on.
//
// Run() plays a whole script; Load(), AdvanceTo(), Perform() and Finish() are its parts, for a run
// that someone else drives step by step.
//
// A template over the game only so that the loop can be tested with a stand-in; the program uses
// HeadlessRunner. G offers Step(float), Pause(bool), Paused(), Quit(), QuitRequested(), canvas() and
// FindInterfaceObject(name).
template <class G>
class BasicHeadlessRunner {
  public:
    // Pictures need a renderer, which only the window build has; it sets this hook. False, with the
    // reason in `why`, when the picture could not be written whole.
    using ScreenshotHook = std::function<bool(G& game, const std::string& file, std::string& why)>;
    // The state dump is the program's; `dump FILE` lines write what this hook makes.
    using StateHook = std::function<nlohmann::ordered_json(G& game, double time, int64_t frame)>;
    // Adverts and debug options are played by whoever provides them.
    using ActionHandler = std::function<void(G& game, const ScriptAction& action)>;

    ScreenshotHook screenshotHook;
    StateHook stateHook;
    ActionHandler advertHandler;
    ActionHandler debugHandler;
    // Why a `debug` line cannot run in this game, asked before the first frame; unset: any line goes.
    using ActionCheck = std::function<std::optional<std::string>(G& game, const ScriptAction& action)>;
    ActionCheck debugCheck;
    // Called before each frame is stepped, once the script's actions due by then have run, and after
    // it, with the number of the frame (the first is 0).
    using FrameHook = std::function<void(G& game, int64_t frame)>;
    FrameHook beforeFrame;
    FrameHook afterFrame;

    // `clock` is the one the game reads; it moves only through this runner from now on.
    BasicHeadlessRunner(G& game, ManualClock& clock) : game_(game), clock_(clock), clockStart_(clock.Now()) {}

    // Before the first frame: every line of the script can be carried out in this build and this game,
    // and so can the picture at the end. The first problem, as "FILE:LINE: why" for a script line.
    std::optional<std::string> Check(const Script& script,
                                     const std::optional<std::string>& finalScreenshot) const {
        TimeSpan clockOffset{};
        for (const ScriptAction& action : script.actions) {
            if (auto why = Problem(action)) return ScriptLineError(script, action, *why);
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

    // Why `action` cannot be carried out in this build and this game; nothing when it can.
    std::optional<std::string> Problem(const ScriptAction& action) const {
        switch (action.kind) {
            case ScriptActionKind::Press:
                return PressTargetProblem(game_.canvas(), action.name,
                                          game_.FindInterfaceObject(action.name));
            case ScriptActionKind::Tap:
                return PressTargetProblem(game_.canvas(), kTapButtonName,
                                          game_.FindInterfaceObject(kTapButtonName));
            case ScriptActionKind::Key:
                if (!game_.canvas().world().template GetService<KeyHandler>())
                    return std::string("keys are not available in this game");
                break;
            case ScriptActionKind::Advert:
                if (!advertHandler) return std::string("adverts are not available in this build");
                break;
            case ScriptActionKind::Debug:
                if (!debugHandler) return std::string("debug options are not available in this build");
                if (debugCheck) return debugCheck(game_, action);
                break;
            case ScriptActionKind::Screenshot:
                if (!screenshotHook) return std::string(kNoScreenshots);
                return OutputFolderProblem(action.name);
            case ScriptActionKind::Dump:
                if (!stateHook) return std::string("state dumps are not available here");
                return OutputFolderProblem(action.name);
            case ScriptActionKind::Pause:
            case ScriptActionKind::Resume:
            case ScriptActionKind::Quit:
            case ScriptActionKind::Clock:
                break;
        }
        return std::nullopt;
    }

    // Call Check first: actions that cannot run are skipped here.
    HeadlessRunSummary Run(const Script& script, double seconds,
                           const std::optional<std::string>& finalScreenshot) {
        Load(script);
        AdvanceTo(FrameCountFor(seconds));
        return Finish(finalScreenshot);
    }

    // The script whose lines run as AdvanceTo passes their times. It must outlive the run.
    void Load(const Script& script) {
        script_ = &script;
        next_ = 0;
    }

    // Steps until `frame` frames have run (or the run is over), running each script line that falls
    // due on the way. False once the run is over: a `quit`, or the game asking to quit.
    bool AdvanceTo(int64_t frame) {
        while (!over_ && frames_ < frame) {
            while (script_ && next_ < script_->actions.size() &&
                   IsDueBefore(script_->actions[next_], frames_)) {
                Note(Execute(script_->actions[next_++]));
                // After a wipe nothing more may touch the game: a purchase would save again.
                if (over_ || game_.QuitRequested()) break;
            }
            if (over_ || game_.QuitRequested()) break;
            if (beforeFrame) beforeFrame(game_, frames_);
            game_.Step(kFrameSeconds);
            ++frames_;
            UpdateClock();
            if (afterFrame) afterFrame(game_, frames_ - 1);
            if (game_.QuitRequested()) break;
        }
        if (game_.QuitRequested()) over_ = true;
        return !over_;
    }

    // One action now, as a script line due at this moment runs. Ask Problem() first.
    ActionOutcome Perform(const ScriptAction& action) {
        ActionOutcome outcome = Execute(action);
        Note(outcome);
        if (game_.QuitRequested()) over_ = true;
        return outcome;
    }

    // Ends the run, once: the picture asked for at the end, then the quit, which saves.
    HeadlessRunSummary Finish(const std::optional<std::string>& finalScreenshot) {
        summary_.quitByGame = game_.QuitRequested();
        if (finalScreenshot) TakeScreenshot(*finalScreenshot, summary_.failures);
        if (!quitSent_) {
            quitSent_ = true;
            game_.Quit();
        }
        over_ = true;
        summary_.frames = frames_;
        summary_.time = time();
        return summary_;
    }

    bool over() const { return over_; }
    int64_t frame() const { return frames_; }
    double time() const { return FrameStartTime(frames_); }

  private:
    static constexpr std::string_view kNoScreenshots = "screenshots need the window build";

    // Found out before a long run rather than at its end.
    static std::optional<std::string> OutputFolderProblem(const std::string& file) {
        if (file == "-") return std::nullopt;  // standard output
        const std::filesystem::path folder = std::filesystem::path(file).parent_path();
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return fmt::format("folder '{}' does not exist", ShortQuote(folder.string()));
        return std::nullopt;
    }

    void Note(const ActionOutcome& outcome) {
        if (outcome.quit) {
            summary_.quitByScript = true;
            over_ = true;
        }
        if (!outcome.failure.empty()) summary_.failures.push_back(outcome.failure);
    }

    ActionOutcome Execute(const ScriptAction& action) {
        ActionOutcome outcome;
        switch (action.kind) {
            case ScriptActionKind::Press:
                outcome.pressed = Press(action, action.name);
                break;
            case ScriptActionKind::Tap:
                outcome.pressed = Press(action, kTapButtonName);
                break;
            case ScriptActionKind::Key:
                outcome.pressed = Strike(action);
                break;
            case ScriptActionKind::Pause:
                game_.Pause(true);
                break;
            case ScriptActionKind::Resume:
                game_.Pause(false);
                break;
            case ScriptActionKind::Quit:
                outcome.quit = true;
                break;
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
            case ScriptActionKind::Screenshot: {
                std::vector<std::string> failures;
                TakeScreenshot(action.name, failures);
                if (!failures.empty()) outcome.failure = failures.front();
                break;
            }
            case ScriptActionKind::Dump:
                outcome.failure = WriteDump(action.name);
                break;
        }
        return outcome;
    }

    // A finger's tap at the button's centre, through the window's hit-testing: whatever lies in front
    // takes it, an unusable button refuses it, a hidden one is not tapped. True when the button took it.
    bool Press(const ScriptAction& action, std::string_view name) {
        if (game_.Paused()) {
            // Nobody taps a minimised window.
            Log::Write("script line " + std::to_string(action.line) +
                       ": the game is paused; nothing takes the press");
            return false;
        }
        GameObject* object = game_.FindInterfaceObject(name);
        const Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (!button) return false;
        // A finger on the screen: the keyboard's focus goes, as in the window.
        if (FocusRing* ring = game_.canvas().world().template GetService<FocusRing>()) ring->Clear();
        if (const std::optional<glm::vec2> aim = AimPoint(game_.canvas(), *object)) {
            const PressLanding landing = WherePressLands(game_.canvas(), *aim);
            if (landing.target != object) {
                const GameObject* front = landing.closesPanel ? landing.closesPanel : landing.target;
                Log::Write(fmt::format("script line {}: '{}' is covered; the press lands on '{}'",
                                       action.line, Quotable(name),
                                       front ? Quotable(front->name) : "nothing"));
            }
        }
        const PressDown down = TapOn(game_.canvas(), *object);
        return down.pressed && down.held == button;
    }

    // A key struck and let go, as the window takes it. True when it pressed a button.
    bool Strike(const ScriptAction& action) {
        if (game_.Paused()) {
            Log::Write("script line " + std::to_string(action.line) +
                       ": the game is paused; nothing takes the key");
            return false;
        }
        KeyHandler* handler = game_.canvas().world().template GetService<KeyHandler>();
        if (!handler) return false;
        const PressDown down = handler->PressKey(action.key);
        if (down.held) down.held->Hold(false);
        return down.pressed;
    }

    void TakeScreenshot(const std::string& file, std::vector<std::string>& failures) {
        if (!screenshotHook) {
            failures.push_back(std::string(kNoScreenshots));
        } else if (std::string why; !screenshotHook(game_, file, why)) {
            failures.push_back(why.empty() ? "could not write the screenshot '" + QuotablePath(file) + "'"
                                           : "screenshot: " + why);
        }
    }

    // The failure, or nothing when the dump was written whole.
    std::string WriteDump(const std::string& file) {
        if (!stateHook) return "state dumps are not available here";
        std::string error;
        if (!WriteTextOutput(file, StateDumpText(stateHook(game_, time(), frames_)), std::cout, error))
            return "dump: " + error;
        return {};
    }

    // From the start each time rather than step by step: 1/60 s is no whole number of microseconds,
    // and adding it up would drift.
    void UpdateClock() { clock_.Set(clockStart_ + clockOffset_ + TimeSpan::FromSeconds(time())); }

    G& game_;
    ManualClock& clock_;
    LocalDateTime clockStart_;
    TimeSpan clockOffset_{};
    const Script* script_ = nullptr;
    std::size_t next_ = 0;
    int64_t frames_ = 0;
    bool over_ = false;
    bool quitSent_ = false;
    HeadlessRunSummary summary_;
};

using HeadlessRunner = BasicHeadlessRunner<Game>;

}  // namespace tk
