/*
 * Turns text lines from a stream into calls on a HeadlessRunner and writes JSON lines back.
 * RunControlSession reads, trims and skips, then Session::Answer picks the path: step and state
 * are handled here, and the rest goes through ParseAction, the runner's Problem and its Perform,
 * in that order. Successful answers start from Done, refusals from Refuse, and both leave through
 * Send. The state a Session keeps between commands is target_, the sum of the seconds asked for.
 */
#include "app/ControlSession.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "content/Game.h"
#include "platform/BoundedInput.h"

namespace tk {

namespace {

using nlohmann::ordered_json;

// The newline is not in the set because ReadCommandLine has already removed it; '\r' is, so that
// lines ending in CRLF work.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\f\v";
    const std::size_t first = text.find_first_not_of(kBlanks);
    // Without this return, a blank text would pass npos to substr as its start, which throws.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// One line of at most kMaxControlLineBytes; false at the end of the input. `tooLong` when the line
// was longer: what was read of it is dropped with the rest.
bool ReadCommandLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool any = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n') return true;
        // Exactly kMaxControlLineBytes bytes still fit, the newline not counted. Beyond that,
        // bytes are read but not stored, so memory stays bounded and the next call begins at a
        // fresh line.
        if (line.size() < kMaxControlLineBytes) {
            line.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
    }
    // A last line without a newline still counts; the call after it reads nothing and returns
    // false.
    return any;
}

// A number of seconds to step: a plain decimal, as script times are written.
std::optional<double> ReadSeconds(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses what the character filter lets through: in "1.2.3" the parse stops
    // after "1.2".
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

class Session {
  public:
    Session(HeadlessRunner& runner, Game& game, std::ostream& out)
        : runner_(runner), game_(game), out_(out) {}

    void Answer(std::string_view line, int number) {
        const std::string_view word = line.substr(0, line.find_first_of(" \t"));
        if (word == "step") return Step(Trim(line.substr(word.size())));
        if (word == "state") {
            if (Trim(line.substr(word.size())).empty()) return State();
            return Refuse("state takes nothing after it");
        }
        if (!word.empty() && (word.front() == '.' || (word.front() >= '0' && word.front() <= '9')))
            return Refuse("commands take no time: each runs at once (step moves the time)");
        std::string why;
        std::optional<ScriptAction> action = ParseAction(line, number, why);
        if (!action) return Refuse(why);
        // The action was typed without a time, so it gets the current one before Problem and
        // Perform see it.
        action->time = runner_.time();
        if (action->kind == ScriptActionKind::Dump && action->name == kStandardOutput)
            return Refuse("dump - would write into the answers; state answers with the dump");
        if (auto problem = runner_.Problem(*action)) return Refuse(*problem);
        const ActionOutcome outcome = runner_.Perform(*action);
        ordered_json answer = Done();
        if (action->kind == ScriptActionKind::Press || action->kind == ScriptActionKind::Tap ||
            action->kind == ScriptActionKind::Key)
            answer["pressed"] = outcome.pressed;
        if (!outcome.failure.empty()) answer["failure"] = outcome.failure;
        Send(std::move(answer));
    }

    void Refuse(std::string_view why) {
        ordered_json answer = ordered_json::object();
        answer["ok"] = false;
        answer["error"] = std::string(why);
        Send(std::move(answer));
    }

  private:
    void Step(std::string_view amount) {
        const auto seconds = ReadSeconds(amount);
        if (!seconds)
            return Refuse(fmt::format("step needs a number of seconds, not '{}'", Quotable(amount)));
        if (target_ + *seconds > kMaxRunSeconds)
            return Refuse(fmt::format("a run lasts at most {:.0f} seconds", kMaxRunSeconds));
        // Summed as asked for, so that many short steps keep to the frames one long step would take.
        target_ += *seconds;
        // At 60 frames a second, three steps of 0.01 s ask for frames 1, 1 and 2 (0.6, 1.2 and 1.8
        // rounded); rounding each step alone would add up to 3.
        runner_.AdvanceTo(FrameCountFor(target_));
        Send(Done());
    }

    void State() {
        ordered_json answer = Done();
        answer["state"] = runner_.stateHook ? runner_.stateHook(game_, runner_.time(), runner_.frame())
                                            : ordered_json::object();
        Send(std::move(answer));
    }

    ordered_json Done() const {
        ordered_json answer = ordered_json::object();
        answer["ok"] = true;
        answer["time"] = runner_.time();
        answer["frame"] = runner_.frame();
        answer["paused"] = game_.Paused();
        if (runner_.over()) answer["ended"] = true;
        return answer;
    }

    void Send(ordered_json answer) {
        // Indent -1 keeps the answer on one line, and replace puts U+FFFD for invalid UTF-8, such
        // as from an echoed command, where dump would otherwise throw.
        out_ << answer.dump(-1, ' ', false, ordered_json::error_handler_t::replace) << '\n' << std::flush;
    }

    HeadlessRunner& runner_;
    Game& game_;
    std::ostream& out_;
    double target_ = 0;
};

}  // namespace

void RunControlSession(HeadlessRunner& runner, Game& game, std::istream& in, std::ostream& out) {
    Session session(runner, game, out);
    std::string line;
    bool tooLong = false;
    int number = 0;
    // over() is tested first, so that after quit the loop ends without waiting for another line.
    while (!runner.over() && ReadCommandLine(in, line, tooLong)) {
        // Blank, comment and overlong lines count too, so the number ParseAction gets is the
        // line's place in the input.
        ++number;
        if (tooLong) {
            session.Refuse(fmt::format("a command is at most {} bytes", kMaxControlLineBytes));
            continue;
        }
        const std::string_view command = Trim(line);
        if (command.empty() || command.front() == '#') continue;
        session.Answer(command, number);
    }
}

}  // namespace tk
