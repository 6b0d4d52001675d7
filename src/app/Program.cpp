#include "app/Program.h"

#include <csignal>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/ControlSession.h"
#include "app/DebugActions.h"
#include "app/EventOutput.h"
#include "app/HeadlessRunner.h"
#include "app/SaveCommands.h"
#include "app/Script.h"
#include "app/SessionRunner.h"
#include "app/TextOutput.h"
#include "content/Game.h"
#include "dump/StateDump.h"
#include "platform/AudioRecorder.h"
#include "platform/BoundedInput.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/SqlitePreferenceStore.h"

#if TK_HAS_WINDOW
#include "app/sdl/Screenshot.h"
#include "app/sdl/SdlAudio.h"
#include "app/sdl/WindowApp.h"
#endif

namespace tk {

namespace {

// In the data folder, beside the saved game.
constexpr const char* kLogFileName = "tollkeeper.log";

// Seconds of game time when neither the window nor --seconds says how long to run.
constexpr double kDefaultRunSeconds = 60;

void Complain(std::string_view message) {
    std::cerr << "tollkeeper: " << message << '\n' << std::flush;
}

// The script, or nothing after saying why.
std::optional<Script> LoadScript(const ProgramOptions& options) {
    if (!options.scriptFile) return Script{};
    const std::string name = options.scriptFile->string();
    BoundedRead read = ReadFileAtMost(*options.scriptFile, kMaxScriptBytes);
    if (!read.text) {
        Complain("--script: '" + QuotablePath(name) + "' " + read.problem);
        return std::nullopt;
    }
    ScriptParseResult parsed = ParseScript(*read.text, name);
    if (!parsed.script) Complain(parsed.error);
    return std::move(parsed.script);
}

Settings LoadProgramSettings(const std::filesystem::path& dataDir, const ProgramOptions& options) {
    std::vector<std::string> diagnostics;
    Settings settings = LoadSettings(dataDir, diagnostics);
    for (const std::string& line : diagnostics) Complain(line);
    // The command line only ever switches on, as the settings file does.
    if (options.noAds) settings.isNoAdsActive = true;
    if (options.alwaysX2) settings.isAlwaysX2 = true;
    if (options.adGameId) settings.advertisingGameId = *options.adGameId;
    return settings;
}

GameServices ServicesFor(const ProgramOptions& options, const Settings& settings, PreferenceStore& store,
                         Clock& clock, const EventOutput& events, AudioService* audio = nullptr) {
    GameServices services;
    events.AttachTo(services);
    services.audio = audio;
    services.store = &store;
    services.clock = &clock;
    services.settings = settings;
    services.seed = options.seed;
    // In the window the player closes each advert; the simulator ends it as --adverts says.
    services.adverts.autoEnd = options.headless ? std::optional(AdvertResult::Finished) : std::nullopt;
    if (options.adverts) services.adverts.autoEnd = options.adverts;
    services.adverts.neverReady = options.advertsNever;
    return services;
}

// `advert finish|skip|fail`: ends the advert now playing; with none playing the line does nothing.
void EndAdvert(Game& game, const ScriptAction& action) {
    if (!game.adverts().End(action.advert))
        Log::Write("script line " + std::to_string(action.line) + ": no advert is playing to " +
                   AdvertResultWord(action.advert));
}

// --audio-out: the recorder the game plays into, or nothing (none asked for, or the file cannot be
// made: then `problem` says why).
std::unique_ptr<AudioRecorder> OpenAudioOut(const ProgramOptions& options, std::string& problem) {
    if (!options.audioOutFile) return nullptr;
    std::string error;
    std::unique_ptr<AudioRecorder> recorder = AudioRecorder::Open(*options.audioOutFile, options.seed, error);
    if (!recorder) problem = "--audio-out: " + error;
    return recorder;
}

// Every frame the runner steps, paused or not, is that much sound in the file.
void RecordFrames(HeadlessRunner& runner, AudioRecorder* recorder) {
    if (!recorder) return;
    runner.afterFrame = [recorder](Game&, int64_t) { recorder->Advance(1.0 / kFramesPerSecond); };
}

void FinishAudioOut(AudioRecorder* recorder, HeadlessRunSummary& summary) {
    std::string error;
    if (recorder && !recorder->Finish(error)) summary.failures.push_back("--audio-out: " + error);
}

// Without the window build there is nothing to draw pictures with, and a run that asks for one is
// refused before it starts.
void ConnectRunnerHooks([[maybe_unused]] HeadlessRunner& runner) {
    InstallDebugActions(runner);
    runner.stateHook = [](Game& game, double time, int64_t frame) {
        return BuildStateDump(StateDumpSourceOf(game, time, frame));
    };
#if TK_HAS_WINDOW
    InstallScreenshotHook(runner);
#endif
}

#if TK_HAS_WINDOW
// The real local time, shifted so that it reads --clock at the start when one is given.
class WallClock : public Clock {
  public:
    explicit WallClock(const std::optional<LocalDateTime>& start)
        : offset_(start ? *start - SystemLocalNow() : TimeSpan{}) {}
    LocalDateTime Now() const override { return SystemLocalNow() + offset_; }

  private:
    TimeSpan offset_;
};

int RunInWindow(const ProgramOptions& options, const Settings& settings, PreferenceStore& store,
                const std::filesystem::path& dataDir) {
    WallClock clock(options.clock);
    const EventOutput events = OpenEventOutput(options.eventsTarget, dataDir, clock);
    const std::unique_ptr<SdlAudio> audio = SdlAudio::Open(options.seed);  // outlives the game
    Game game(ServicesFor(options, settings, store, clock, events, audio.get()));
    WindowOptions window;
    if (options.screenshotFile) window.screenshotFile = options.screenshotFile->string();
    window.seconds = options.seconds.value_or(0);
    window.dataDir = dataDir;
    return RunWindow(game, window);
}
#endif

// What every headless run ends with: the last save's fate, what could not be done, and the dump.
int FinishHeadlessRun(const ProgramOptions& options, PreferenceStore& store, Game& game,
                      const HeadlessRunSummary& summary) {
    int status = 0;
    if (const std::string problem = store.WriteProblem(); !problem.empty()) {
        // The quit has just saved: what the player did in this run is not kept.
        Complain("the last save failed (" + problem +
                 "); what was played since the last save that worked is lost");
        status = 1;
    }
    for (const std::string& failure : summary.failures) {
        Complain(failure);
        status = 1;
    }
    if (options.dumpStateTarget) {
        const std::string text =
            StateDumpText(BuildStateDump(StateDumpSourceOf(game, summary.time, summary.frames)));
        std::string error;
        if (!WriteTextOutput(*options.dumpStateTarget, text, std::cout, error)) {
            Complain("--dump-state: " + error);
            status = 1;
        }
    }
    return status;
}

// With the built-in player, sessions or a timeline: the run may take several games in turn.
int RunPlayedHeadless(const ProgramOptions& options, const Script& script, const Settings& settings,
                      PreferenceStore& store, const std::filesystem::path& dataDir, double seconds) {
    ManualClock clock(SimulatedClockStart(options.clock));
    const EventOutput events = OpenEventOutput(options.eventsTarget, dataDir, clock);
    std::string audioProblem;
    const std::unique_ptr<AudioRecorder> recorder = OpenAudioOut(options, audioProblem);
    if (!audioProblem.empty()) {
        Complain(audioProblem);
        return 1;
    }
    SessionHost host;
    host.makeGame = [&] {
        return std::make_unique<Game>(ServicesFor(options, settings, store, clock, events, recorder.get()));
    };
    host.connect = [&recorder](HeadlessRunner& runner) {
        ConnectRunnerHooks(runner);
        runner.advertHandler = EndAdvert;
        RecordFrames(runner, recorder.get());
    };
    std::optional<std::string> screenshot;
    if (options.screenshotFile) screenshot = options.screenshotFile->string();
    SessionRunResult result = RunSessions(options.play, script, seconds, clock, screenshot, host);
    if (result.problem) {
        Complain(*result.problem);
        return kUsageExitStatus;
    }
    result.summary.failures.insert(result.summary.failures.end(), result.failures.begin(),
                                   result.failures.end());
    FinishAudioOut(recorder.get(), result.summary);
    return FinishHeadlessRun(options, store, *result.game, result.summary);
}

int RunHeadless(const ProgramOptions& options, const Script& script, const Settings& settings,
                PreferenceStore& store, const std::filesystem::path& dataDir, double seconds) {
    if (options.play.autoplay || options.play.sessions || options.play.timelineFile)
        return RunPlayedHeadless(options, script, settings, store, dataDir, seconds);
    ManualClock clock(SimulatedClockStart(options.clock));
    const EventOutput events = OpenEventOutput(options.eventsTarget, dataDir, clock);
    std::string audioProblem;
    const std::unique_ptr<AudioRecorder> recorder = OpenAudioOut(options, audioProblem);
    if (!audioProblem.empty()) {
        Complain(audioProblem);
        return 1;
    }
    Game game(ServicesFor(options, settings, store, clock, events, recorder.get()));
    if (options.screen) game.SetScreen(*options.screen);

    HeadlessRunner runner(game, clock);
    ConnectRunnerHooks(runner);
    runner.advertHandler = EndAdvert;
    RecordFrames(runner, recorder.get());
    std::optional<std::string> screenshot;
    if (options.screenshotFile) screenshot = options.screenshotFile->string();
    if (auto problem = runner.Check(script, screenshot)) {
        Complain(*problem);
        return kUsageExitStatus;
    }

    HeadlessRunSummary summary;
    if (options.control) {
        runner.Load(script);
        RunControlSession(runner, game, std::cin, std::cout);
        summary = runner.Finish(screenshot);
    } else {
        summary = runner.Run(script, seconds, screenshot);
    }
    FinishAudioOut(recorder.get(), summary);
    return FinishHeadlessRun(options, store, game, summary);
}

int Run(const ProgramOptions& options) {
    // A script is read in full before anything touches the saved game: a typo stops the program
    // while nothing has happened yet.
    std::optional<Script> script = Script{};
    if (!options.HasSaveCommand()) {
        script = LoadScript(options);
        if (!script) return kUsageExitStatus;
    }

    const std::filesystem::path dataDir = options.dataDir ? *options.dataDir : DefaultDataDirectory();
    // The game's diagnostics are for whoever looks into its folder, not for the player's terminal.
    std::string logError;
    if (!Log::OpenFile(dataDir / kLogFileName, options.verbose, &logError)) Complain(logError);
    const Settings settings = LoadProgramSettings(dataDir, options);
    std::string error;
    std::unique_ptr<SqlitePreferenceStore> store = SqlitePreferenceStore::Open(StoreFileIn(dataDir), &error);
    if (!store) {
        Complain(error);
        return 1;
    }
    if (!store->DamageReport().empty()) Complain(store->DamageReport());

    if (options.HasSaveCommand()) {
        const SaveCommandResult result = RunSaveCommands(*store, options, std::cout);
        if (!result.error.empty()) Complain(result.error);
        return result.exitStatus;
    }

    if (!options.headless) {
#if TK_HAS_WINDOW
        if (options.scriptFile) {
            Complain("--script: scripts run in the simulator; add --headless");
            return kUsageExitStatus;
        }
        return RunInWindow(options, settings, *store, dataDir);
#else
        Complain("this build has no window; running headless");
#endif
    }
    return RunHeadless(options, *script, settings, *store, dataDir,
                       options.seconds.value_or(kDefaultRunSeconds));
}

}  // namespace

int RunProgram(int argc, char** argv) {
    // A file-size limit is a failed write to report, not a reason to die in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        const CommandLineResult commandLine = ParseCommandLine(argc, argv);
        if (!commandLine.output.empty()) std::cout << commandLine.output << std::flush;
        if (!commandLine.options) {
            if (!commandLine.error.empty()) Complain(commandLine.error);
            return commandLine.exitStatus;
        }
        return Run(*commandLine.options);
    } catch (const std::exception& e) {
        // Nothing should get here; if something does, say what instead of dying with an abort.
        Complain(std::string("stopped by an unexpected error: ") + OneLine(e.what()));
        return 1;
    }
}

}  // namespace tk
