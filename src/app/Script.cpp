/*
 * Turns script text into a list of timed actions, and single commands into one action. ParseScript
 * cuts the text into lines, drops comments and gives each remaining line to a fresh LineReader,
 * which takes words off the front: first the time, then the verb, then whatever that verb accepts.
 * ParseAction enters the same reader after the time step, so both routes share one grammar for
 * actions. Failure travels as an empty optional with its reason in `why`; ParseScript adds the
 * source name and line number to it.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <utility>

#include <fmt/format.h>
#include "platform/BoundedInput.h"

namespace tk {

// The match is exact and case-sensitive: "Finish" gives nullopt.
std::optional<AdvertResult> AdvertResultOfWord(std::string_view word) {
    if (word == "finish") return AdvertResult::Finished;
    if (word == "skip") return AdvertResult::Skipped;
    if (word == "fail") return AdvertResult::Failed;
    return std::nullopt;
}

const char* AdvertResultWord(AdvertResult result) {
    switch (result) {
        case AdvertResult::Finished:
            return "finish";
        case AdvertResult::Skipped:
            return "skip";
        // Leaves the switch for the return below, which also gives a value outside the enum a
        // word.
        case AdvertResult::Failed:
            break;
    }
    return "fail";
}

namespace {

// Far beyond any useful jump (about 300 years), yet small enough that no date arithmetic overflows.
constexpr double kMaxClockMoveSeconds = 1e10;

// '\n' is absent because ParseScript has already split on it; '\r' is here so that lines ending in
// "\r\n" lose it in Trim.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits off the first word; `rest` keeps what follows, trimmed.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    // With nothing left, `end` stays 0 and the word is empty, which callers read as a missing
    // argument. "0.5  press Main Menu" gives "0.5" and leaves "press Main Menu".
    std::size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    const std::string_view word = rest.substr(0, end);
    rest = Trim(rest.substr(end));
    return word;
}

// Plain decimals only ("12", "0.5", ".25", "3."): a script is written by hand and read by people,
// so exponents, hex floats, "inf" and "nan" are more likely typos than intent.
bool IsPlainDecimal(std::string_view text) {
    bool digits = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Empty text and a lone "." pass the loop without a digit, and are refused here.
    return digits;
}

std::optional<double> ReadDecimal(std::string_view text) {
    if (!IsPlainDecimal(text)) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The shape check does not bound the size: several hundred digits pass it, but from_chars then
    // reports out of range.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Reads one line, once: each step consumes the front of `rest_` and fills `action_`. `rest_` views
// the caller's text, which must outlive the reader; names and values are copied into the action.
class LineReader {
  public:
    LineReader(int line, std::string_view text) : rest_(text) { action_.line = line; }

    // The action, or nullopt with the reason in `why`.
    std::optional<ScriptAction> Read(std::string& why) {
        const std::string_view timeText = NextWord(rest_);
        // Gives "-5" its own message. "-abc" is no number after the sign, so it falls through to
        // the general message below.
        if (timeText.starts_with('-') && ReadDecimal(timeText.substr(1)))
            return Fail(why, "time must not be negative");
        const auto time = ReadDecimal(timeText);
        if (!time) return Fail(why, fmt::format("time must be a number, not '{}'", Quotable(timeText)));
        action_.time = *time;
        return ReadAction(why);
    }

    // What follows the time.
    std::optional<ScriptAction> ReadAction(std::string& why) {
        // Relies on nothing read before it, so ParseAction can start here; the time then keeps its
        // default of 0.
        const std::string_view verb = NextWord(rest_);
        if (verb.empty()) return Fail(why, "a time needs an action after it");
        if (verb == "press") return Named(why, ScriptActionKind::Press, "press needs a button name");
        if (verb == "screenshot")
            return Named(why, ScriptActionKind::Screenshot, "screenshot needs a file name");
        if (verb == "dump") return Named(why, ScriptActionKind::Dump, "dump needs a file name");
        if (verb == "tap") return Bare(why, ScriptActionKind::Tap, verb);
        if (verb == "pause") return Bare(why, ScriptActionKind::Pause, verb);
        if (verb == "resume") return Bare(why, ScriptActionKind::Resume, verb);
        if (verb == "quit") return Bare(why, ScriptActionKind::Quit, verb);
        if (verb == "clock") return Clock(why);
        if (verb == "advert") return Advert(why);
        if (verb == "key") return KeyStroke(why);
        if (verb == "debug") return Debug(why);
        return Fail(why, fmt::format("unknown action '{}'", Quotable(verb)));
    }

  private:
    std::optional<ScriptAction> Fail(std::string& why, std::string message) {
        why = std::move(message);
        return std::nullopt;
    }

    std::optional<ScriptAction> Done(ScriptActionKind kind) {
        action_.kind = kind;
        return action_;
    }

    std::optional<ScriptAction> Bare(std::string& why, ScriptActionKind kind, std::string_view verb) {
        // Leftover words are an error, not ignored: "tap twice" is refused.
        if (!rest_.empty())
            return Fail(why, fmt::format("{} takes nothing after it, found '{}'", verb, Quotable(rest_)));
        return Done(kind);
    }

    // The rest of the line is the name: object names and file paths may hold spaces.
    std::optional<ScriptAction> Named(std::string& why, ScriptActionKind kind, std::string_view missing) {
        if (rest_.empty()) return Fail(why, std::string(missing));
        // Spaces inside the name are kept as written; those at the ends went when NextWord took
        // the verb.
        action_.name = std::string(rest_);
        return Done(kind);
    }

    std::optional<ScriptAction> Clock(std::string& why) {
        const std::string_view amount = NextWord(rest_);
        constexpr std::string_view kUsage = "clock needs a signed number of seconds, such as +3600 or -60";
        // A blank after the sign is refused here: "+ 60" splits into "+" and a leftover "60".
        if (amount.empty() || !rest_.empty()) return Fail(why, std::string(kUsage));
        if (amount.front() != '+' && amount.front() != '-') return Fail(why, std::string(kUsage));
        // ReadDecimal accepts no sign, so it is cut off first and put back below; "+-5" therefore
        // fails.
        const auto seconds = ReadDecimal(amount.substr(1));
        if (!seconds) return Fail(why, std::string(kUsage));
        // Tests the size before the sign is applied, so one limit serves both directions; exactly
        // the limit is accepted.
        if (*seconds > kMaxClockMoveSeconds) {
            return Fail(why,
                        fmt::format("clock moves at most {:.0f} seconds at a time", kMaxClockMoveSeconds));
        }
        action_.clockSeconds = amount.front() == '-' ? -*seconds : *seconds;
        return Done(ScriptActionKind::Clock);
    }

    std::optional<ScriptAction> Advert(std::string& why) {
        const std::string_view outcome = NextWord(rest_);
        if (!rest_.empty()) return Fail(why, "advert needs one of finish, skip or fail");
        // A missing outcome arrives as an empty word, matches nothing and gets the same message.
        const std::optional<AdvertResult> result = AdvertResultOfWord(outcome);
        if (!result) return Fail(why, "advert needs one of finish, skip or fail");
        action_.advert = *result;
        return Done(ScriptActionKind::Advert);
    }

    std::optional<ScriptAction> KeyStroke(std::string& why) {
        const std::string_view name = NextWord(rest_);
        constexpr std::string_view kKeys = "one of Tab, Shift+Tab, Enter, Space, Escape or a digit 1 to 9";
        if (name.empty() || !rest_.empty()) return Fail(why, fmt::format("key needs {}", kKeys));
        const std::optional<KeyPress> press = KeyPressOfName(name);
        if (!press) return Fail(why, fmt::format("unknown key '{}'; needs {}", Quotable(name), kKeys));
        action_.key = *press;
        return Done(ScriptActionKind::Key);
    }

    std::optional<ScriptAction> Debug(std::string& why) {
        const std::string_view option = NextWord(rest_);
        if (option.empty()) return Fail(why, "debug needs an option name");
        const std::string_view value = NextWord(rest_);
        if (!rest_.empty()) return Fail(why, "debug takes an option and at most one value");
        action_.name = std::string(option);
        // Without a second word `value` stays nullopt, which keeps "no value given" distinct from
        // a value.
        if (!value.empty()) action_.value = std::string(value);
        return Done(ScriptActionKind::Debug);
    }

    std::string_view rest_;
    ScriptAction action_;
};

}  // namespace

// Comments are stripped in ParseScript, not here, so a '#' in `text` stays part of the action.
std::optional<ScriptAction> ParseAction(std::string_view text, int line, std::string& why) {
    return LineReader(line, text).ReadAction(why);
}

std::string ScriptLineError(const Script& script, const ScriptAction& action, std::string_view why) {
    return fmt::format("{}:{}: {}", QuotablePath(script.source), action.line, why);
}

ScriptParseResult ParseScript(std::string_view text, std::string source) {
    ScriptParseResult result;
    Script script;
    // Moved in before the loop because the error message below reads the name from here.
    script.source = std::move(source);
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = Trim(text.substr(0, newline));
        // A last line without '\n' ends the loop, and a closing '\n' adds no extra line. Empty
        // text yields a valid script with no actions.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (line.empty() || line.front() == '#') continue;
        // A '#' after a blank starts a comment to the end of the line: "0 tap  # the tap button".
        for (std::size_t hash = line.find('#'); hash != std::string_view::npos;
             hash = line.find('#', hash + 1)) {
            // The line does not start with '#', so `hash` is at least 1 and `hash - 1` stays in
            // range. "press Lane#2" keeps its '#', while "press Lane #2" becomes "press Lane".
            if (line[hash - 1] == ' ' || line[hash - 1] == '\t') {
                line = Trim(line.substr(0, hash));
                break;
            }
        }

        std::string why;
        std::optional<ScriptAction> action = LineReader(lineNumber, line).Read(why);
        // Equal times pass and keep their file order; 2 followed by 1.5 is refused. This keeps the
        // list sorted by time.
        if (action && !script.actions.empty() && action->time < script.actions.back().time) {
            why = "times must not go backwards";
            action.reset();
        }
        if (!action) {
            result.error = fmt::format("{}:{}: {}", QuotablePath(script.source), lineNumber, why);
            // `result.script` is still empty here, so the actions read so far are dropped with the
            // local script.
            return result;
        }
        script.actions.push_back(std::move(*action));
    }
    result.script = std::move(script);
    return result;
}

}  // namespace tk
