/*
 * Turns the program's arguments into checked options, a help text, or an exit status with one
 * error message. CLI11 stores the values as raw text, a Checker then reads them one by one and
 * keeps the first failure, and the rules between flags are applied once the single values are in.
 * The options for playing are declared on the same parser but checked last, in the light of the
 * ones settled before. A caller gets filled-in options only when every check has passed.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/Script.h"
#include "platform/BoundedInput.h"
#include "platform/RegularFile.h"

namespace tk {

namespace {

// Heads the --help text, while kFooter closes it below the list of flags.
constexpr const char* kDescription =
    "Tollkeeper, an idle game about the toll plazas of a highway.\n"
    "With --headless the game runs without a window, in fixed 1/60 s frames as fast as it can.";

// Plain text for --help only: nothing here ties it to the code that reads scripts, so a changed
// action has to be changed in these lines by hand.
constexpr const char* kFooter =
    "Script lines: TIME ACTION [ARGS], TIME in seconds of game time, in order; '#' starts a comment line.\n"
    "  press NAME | tap | pause | resume | quit | clock +SECONDS | clock -SECONDS\n"
    "  key Tab|Shift+Tab|Enter|Space|Escape|1..9 | advert finish|skip|fail | debug OPTION [VALUE]\n"
    "  screenshot FILE | dump FILE\n"
    "--control -: one command a line on standard input (step SECONDS, state, quit, or a script action\n"
    "  without its time), each answered by one JSON line on standard output.\n"
    "--import-save, --export-save and --reset act on the saved game and exit (import before export;\n"
    "export before reset). Exit status: 0 done, 1 the saved game or an output could not be used,\n"
    "2 a bad command line, script or input file.";

// The raw texts: CLI11 would accept "-1" for an unsigned seed (wrapping it) and "nan" for seconds,
// so every value is read here, with a message that names its flag.
struct RawOptions {
    // An empty text may mean a flag left out or one given an empty value, so the presence of a
    // flag is asked of Checker::Given and not read from these.
    std::string dataDir, seconds, seed, clock, script, dumpState, exportSave, importSave, screenshot,
        audioOut, adGameId, events, adverts, control, screen;
};

// Reads the raw texts once the parser has run. A failing method notes the error and still returns
// something, so its result counts only while Failed() is false.
class Checker {
  public:
    explicit Checker(CLI::App& app) : app_(app) {}

    // Counts what the parser saw, so it has an answer only after app.parse.
    bool Given(const char* flag) const { return app_.count(flag) > 0; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    // The first message wins and later ones are dropped, so a follow-up complaint about the same
    // value cannot hide the original one.
    void Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

    std::optional<double> Seconds(const std::string& text) {
        double value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number has to fill the whole text: "90" passes, while "90s" stops before its end and
        // is refused.
        const bool number = !text.empty() && ec == std::errc{} && end == text.data() + text.size();
        // from_chars also reads "inf" and "nan" as numbers, hence the isfinite test.
        if (!number || !std::isfinite(value) || value < 0) {
            Fail(fmt::format("--seconds must be a number of seconds, 0 or more, not '{}'", Quotable(text)));
            return std::nullopt;
        }
        // Checked apart from the form of the number, so that the message can name the limit.
        if (value > kMaxRunSeconds) {
            Fail(fmt::format("--seconds must be at most {:.0f}, not '{}'", kMaxRunSeconds, Quotable(text)));
            return std::nullopt;
        }
        return value;
    }

    uint64_t Seed(const std::string& text) {
        uint64_t value = 0;
        // Digits alone are let through, so a sign, a space or an empty text fails whatever
        // from_chars makes of it.
        const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                         [](char c) { return c >= '0' && c <= '9'; });
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // A number one above the largest, 18446744073709551616, is all digits but does not fit 64
        // bits: from_chars reports that in ec.
        if (!digits || ec != std::errc{} || end != text.data() + text.size()) {
            Fail(fmt::format("--seed must be a whole number from 0 to 18446744073709551615, not '{}'",
                             Quotable(text)));
        }
        // After a failure this is 0 or the leading digits, a value ParseCommandLine never hands
        // on.
        return value;
    }

    std::optional<LocalDateTime> Clock(const std::string& text) {
        // Passed on as it is, so a text that cannot be read leaves the clock unset as well as
        // noting the failure.
        auto value = ParseIsoDateTime(text);
        if (!value)
            Fail(fmt::format("--clock must be a local date and time such as 2026-05-01T12:00:00, not '{}'",
                             Quotable(text)));
        return value;
    }

    // Goes from the plainest fault to the subtlest, so that the message fits: no name, nothing
    // there, or something there that is not a file to read, with the reason given by
    // NotAFileToRead.
    std::filesystem::path InputFile(const char* flag, const std::string& text) {
        std::error_code ec;
        if (text.empty()) {
            Fail(fmt::format("{} needs a file name", flag));
        } else if (!std::filesystem::exists(text, ec)) {
            Fail(fmt::format("{}: file '{}' does not exist", flag, QuotablePath(text)));
        } else if (const std::optional<std::string> why = NotAFileToRead(text)) {
            Fail(fmt::format("{}: '{}' {}", flag, QuotablePath(text), *why));
        }
        return text;
    }

    // The folder must be there already: finding out after a long run that the dump has nowhere to go
    // would waste the run.
    std::string OutputTarget(const char* flag, const std::string& text, bool allowStandardOutput) {
        // Comes before the file tests, as "-" would otherwise pass for a file of that name in the
        // current folder.
        if (allowStandardOutput && text == kStandardOutput) return text;
        std::error_code ec;
        const std::filesystem::path path(text);
        // A bare name has no parent path and belongs to the current folder: "out.json" is tested
        // against ".", "runs/out.json" against "runs".
        const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
        if (text.empty()) {
            Fail(fmt::format("{} needs a file name{}", flag, allowStandardOutput ? " or -" : ""));
        } else if (text == kStandardOutput) {
            Fail(fmt::format("{} needs a file name: this cannot go to standard output", flag));
        } else if (std::filesystem::is_directory(path, ec)) {
            // The error_code overload is used so that a path the system cannot examine ends in a
            // message here and not in an exception.
            Fail(fmt::format("{}: '{}' is a folder, not a file", flag, QuotablePath(text)));
        } else if (!std::filesystem::is_directory(folder, ec)) {
            Fail(fmt::format("{}: folder '{}' does not exist", flag, QuotablePath(folder.string())));
        }
        return text;
    }

    std::filesystem::path DataDir(const std::string& text) {
        std::error_code ec;
        if (text.empty()) {
            Fail("--data-dir needs a folder name");
        } else if (std::filesystem::exists(text, ec) && !std::filesystem::is_directory(text, ec)) {
            Fail(fmt::format("--data-dir: '{}' is not a folder", QuotablePath(text)));
        }
        return text;
    }

    std::string AdGameId(const std::string& text) {
        // Kept as text, so leading zeros count towards the seven digits and are preserved.
        const bool sevenDigits = text.size() == 7 && std::all_of(text.begin(), text.end(),
                                                                 [](char c) { return c >= '0' && c <= '9'; });
        if (!sevenDigits) Fail(fmt::format("--ad-game-id must be 7 digits, not '{}'", Quotable(text)));
        return text;
    }

    // "WxH" or "WxH@DENSITY": the screen's pixels, and its pixels a CSS pixel (a phone's 3).
    std::optional<ScreenShape> Screen(const std::string& text) {
        // "1179x2556@3" gives width 1179, height 2556 and density 3, which makes a screen of 393 x
        // 852 points. Without the "@" part the density stays 1 and the points equal the pixels.
        int width = 0, height = 0;
        double density = 1.0;
        const char* p = text.data();
        const char* end = p + text.size();
        // Reads one number at p and moves p past it, so the calls must follow the order of the
        // text. It is generic because the sizes are int and the density is double.
        auto number = [&](auto& value) {
            const auto [next, ec] = std::from_chars(p, end, value);
            const bool ok = ec == std::errc{} && next != p;
            p = next;
            return ok;
        };
        // The && chain stops at the first part that fails, and p is compared with end before it is
        // dereferenced, so a short text such as "720" is never read past its end.
        bool ok = number(width) && p != end && *p++ == 'x' && number(height);
        if (ok && p != end) ok = *p++ == '@' && number(density);
        // p == end refuses anything left over, as in "720x1280@2x". Negative sizes parse as
        // numbers and are stopped by the lower limit.
        ok = ok && p == end && width >= 100 && height >= 100 && width <= 16384 && height <= 16384 &&
             std::isfinite(density) && density >= 0.5 && density <= 8.0;
        if (!ok) {
            Fail(
                fmt::format("--screen must be WIDTHxHEIGHT pixels (100 to 16384), optionally @DENSITY "
                            "(0.5 to 8 pixels a CSS pixel), e.g. 1179x2556@3, not '{}'",
                            text));
            return std::nullopt;
        }
        // ForPoints is given the size in points, so the pixels are divided by the density first.
        const float d = static_cast<float>(density);
        return ScreenShape::ForPoints(glm::vec2(static_cast<float>(width), static_cast<float>(height)) / d,
                                      d);
    }

    // "never" is no way of ending: it is an advert service that never has one ready.
    void Adverts(const std::string& text, ProgramOptions& options) {
        // Leaves options.adverts unset, which ParseCommandLine relies on to tell adverts that get
        // watched from adverts that are never ready.
        if (text == "never") {
            options.advertsNever = true;
        } else if (const std::optional<AdvertResult> result = AdvertResultOfWord(text)) {
            options.adverts = *result;
        } else {
            Fail(fmt::format("--adverts must be one of finish, skip, fail or never, not '{}'",
                             Quotable(text)));
        }
    }

  private:
    CLI::App& app_;
    std::string error_;
};

// The parser keeps references to raw and options and fills them during app.parse, so both have to
// outlive it. Switches go straight into options, while values go into raw to be checked later.
void DeclareOptions(CLI::App& app, RawOptions& raw, ProgramOptions& options) {
    app.add_option("--data-dir", raw.dataDir, "Folder of the saved game and settings.json")->type_name("DIR");
    app.add_flag("--headless", options.headless, "Run without a window, as fast as possible");
    app.add_option("--seconds", raw.seconds,
                   "How long to run: headless, seconds of game time (default 60); in the window, seconds "
                   "(default: until closed)")
        ->type_name("SECONDS");
    app.add_option("--seed", raw.seed, "Seed of the game's random numbers (default 0)")->type_name("N");
    app.add_option("--clock", raw.clock,
                   "Local wall-clock time at the start, e.g. 2026-05-01T12:00:00 "
                   "(default: now)")
        ->type_name("DATETIME");
    app.add_option("--script", raw.script, "Timed actions to play, one per line")->type_name("FILE");
    app.add_option("--dump-state", raw.dumpState, "At the end, write the game's state as JSON (- for stdout)")
        ->type_name("FILE");
    app.add_option("--export-save", raw.exportSave, "Write the saved game as one JSON object (- for stdout)")
        ->type_name("FILE");
    app.add_option("--import-save", raw.importSave, "Replace the saved game with a JSON object")
        ->type_name("FILE");
    app.add_flag("--reset", options.reset, "Wipe the saved game");
    app.add_option("--screenshot", raw.screenshot, "At the end, save a picture of the game (PNG)")
        ->type_name("FILE");
    app.add_option("--audio-out", raw.audioOut,
                   "Headless: mix the game's sounds into a WAV file, in game time (silent while paused)")
        ->type_name("FILE");
    app.add_option("--screen", raw.screen,
                   "Headless: the screen's size in pixels, optionally with its pixels a CSS pixel "
                   "(default 720x1280@1)")
        ->type_name("WxH[@D]");
    app.add_flag("--no-ads", options.noAds, "Switch adverts off: rewards are granted at once");
    app.add_flag("--always-x2", options.alwaysX2, "Double the money of every car");
    app.add_option("--ad-game-id", raw.adGameId, "Game id of the advertising service (7 digits)")
        ->type_name("ID");
    app.add_option("--events", raw.events,
                   "Where the analytics and app events go, one JSON line each: a file, - for stdout, "
                   "or off (default: events.jsonl in the data folder)")
        ->type_name("FILE|-|off");
    app.add_option("--adverts", raw.adverts,
                   "How every advert ends after its 5 s countdown unless a script line ends it first: "
                   "finish (default), skip, fail, or never (no advert is ever ready)")
        ->type_name("HOW");
    app.add_option("--control", raw.control,
                   "Play headless, driven from standard input: one command a line, one JSON answer a line "
                   "on standard output (see below)")
        ->type_name("-");
    app.add_flag("--verbose", options.verbose,
                 "Diagnostic lines on standard error as well as in tollkeeper.log");
}

// CLI11's own messages repeat the arguments they refuse, whole or after their '=': each is quoted
// there as any outside text is.
std::string QuoteArguments(std::string message, const std::vector<std::string>& args) {
    std::vector<std::string> echoed;
    for (const std::string& arg : args) {
        echoed.push_back(arg);
        // An argument such as --seed=abc may be repeated whole or only as "abc", so both forms are
        // looked for.
        if (const std::size_t equals = arg.find('='); equals != std::string::npos)
            echoed.push_back(arg.substr(equals + 1));
    }
    // The longest first, so that a shorter one never matches inside a longer one's place.
    std::sort(echoed.begin(), echoed.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& text : echoed) {
        const std::string quoted = Quotable(text);
        // An empty text would match at every position, and one that quoting leaves alone needs no
        // work.
        if (text.empty() || quoted == text) continue;
        // The search resumes after the quoted text just put in. A quoted form may contain the text
        // it replaces, and searching from the same place again would then never end.
        for (std::size_t at = message.find(text); at != std::string::npos;
             at = message.find(text, at + quoted.size())) {
            message.replace(at, text.size(), quoted);
        }
    }
    // Quoting covers the arguments only; this keeps the message as a whole to one line.
    return OneLine(message);
}

// The options in the result stay at their defaults, so a caller has to look at the error and the
// status before using them.
CommandLineResult Stop(int status, std::string error) {
    CommandLineResult result;
    result.exitStatus = status;
    result.error = std::move(error);
    return result;
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CLI::App app{kDescription, "tollkeeper"};
    app.footer(kFooter);
    RawOptions raw;
    ProgramOptions options;
    DeclareOptions(app, raw, options);
    RawPlayOptions rawPlay;
    DeclarePlayOptions(app, rawPlay);

    try {
        // The vector overload of parse takes its arguments from the back.
        std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so this handler has to stand before the general one
        // or --help would be reported as a mistake. The help goes into output and not into error.
        CommandLineResult result;
        result.output = app.help();
        return result;
    } catch (const CLI::ParseError& e) {
        return Stop(kUsageExitStatus, fmt::format("{} (see --help)", QuoteArguments(e.what(), args)));
    }

    // The checks run in this fixed order, not in the order typed: with both --seed and --seconds
    // wrong, --seconds is the one reported.
    Checker check(app);
    if (check.Given("--data-dir")) options.dataDir = check.DataDir(raw.dataDir);
    if (check.Given("--seconds")) options.seconds = check.Seconds(raw.seconds);
    if (check.Given("--seed")) options.seed = check.Seed(raw.seed);
    if (check.Given("--clock")) options.clock = check.Clock(raw.clock);
    if (check.Given("--script")) options.scriptFile = check.InputFile("--script", raw.script);
    if (check.Given("--import-save"))
        options.importSaveFile = check.InputFile("--import-save", raw.importSave);
    if (check.Given("--dump-state"))
        options.dumpStateTarget = check.OutputTarget("--dump-state", raw.dumpState, true);
    // If OutputTarget has already refused the name, its message stands, because Fail keeps the
    // first.
    if (check.Given("--export-save")) {
        options.exportSaveTarget = check.OutputTarget("--export-save", raw.exportSave, true);
        // A backup is kept, not streamed: on /dev/null or a FIFO it would be lost, written or not.
        if (raw.exportSave != kStandardOutput)
            if (const std::optional<std::string> what = NotARegularFile(raw.exportSave))
                check.Fail(
                    fmt::format("--export-save: '{}' is {}, not a regular file: give a file, or - for "
                                "standard output",
                                QuotablePath(raw.exportSave), *what));
    }
    if (check.Given("--screenshot"))
        options.screenshotFile = check.OutputTarget("--screenshot", raw.screenshot, false);
    if (check.Given("--audio-out"))
        options.audioOutFile = check.OutputTarget("--audio-out", raw.audioOut, false);
    if (check.Given("--screen")) options.screen = check.Screen(raw.screen);
    if (check.Given("--ad-game-id")) options.adGameId = check.AdGameId(raw.adGameId);
    // "off" is a word here and not a file name, so it skips the file tests; a file of that name
    // can still be given as "./off".
    if (check.Given("--events"))
        options.eventsTarget =
            raw.events == "off" ? raw.events : check.OutputTarget("--events", raw.events, true);
    if (check.Given("--adverts")) check.Adverts(raw.adverts, options);
    // Has to follow --seconds, --dump-state and --events, whose results it tests, and to come
    // before the --audio-out rule, which looks at headless: --control with --audio-out therefore
    // needs no --headless.
    if (check.Given("--control")) {
        options.control = true;
        options.headless = true;
        // The answers own standard output, and the run lasts until the other end says quit.
        if (raw.control != kStandardOutput)
            check.Fail(
                fmt::format("--control reads standard input: give it -, not '{}'", Quotable(raw.control)));
        else if (options.seconds)
            check.Fail("--control runs until its quit command: leave out --seconds");
        else if (options.dumpStateTarget == kStandardOutput || options.eventsTarget == kStandardOutput)
            check.Fail("--control answers on standard output: send --dump-state and --events to files");
    }
    // Without a window the sound is mixed in game time, which is what the recording is made from.
    if (options.audioOutFile && !options.headless)
        check.Fail("--audio-out records the simulator's sound: add --headless (the window plays it aloud)");
    if (options.reset && options.importSaveFile) {
        // Either order would throw one of the two away: surely not what was meant.
        check.Fail("--reset cannot be combined with --import-save");
    }
    // The play options are judged only once the flags above are known to be good, since the
    // context below is built from their values.
    if (check.Failed()) return Stop(kUsageExitStatus, check.Error());
    // With --adverts never this is false, while the wider condition passed to PlayContext below is
    // true.
    const bool advertsWatched = options.noAds || options.adverts.has_value();
    const PlayContext context{options.headless, options.seconds.has_value(), advertsWatched,
                              options.noAds || options.adverts || options.advertsNever, options.control};
    std::string playError;
    std::optional<PlayOptions> play = CheckPlayOptions(app, rawPlay, context, playError);
    // An empty result means a play option was refused, with the reason in playError.
    if (!play) return Stop(kUsageExitStatus, playError);
    options.play = std::move(*play);

    CommandLineResult result;
    result.options = std::move(options);
    return result;
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name; with argc 0 or 1 the list is empty, which
    // is a valid command line.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

}  // namespace tk
