#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/KeyPress.h"
#include "platform/AdvertisingService.h"

namespace tk {

enum class ScriptActionKind { Press, Tap, Key, Pause, Resume, Quit, Clock, Advert, Debug, Screenshot, Dump };

// The words for how an advert ends, in scripts and on the command line: finish, skip, fail.
std::optional<AdvertResult> AdvertResultOfWord(std::string_view word);
const char* AdvertResultWord(AdvertResult result);

// One line of a script: at `time` seconds of game time, do `kind`.
struct ScriptAction {
    int line = 0;  // 1-based, for messages that point back at the file
    double time = 0;
    ScriptActionKind kind = ScriptActionKind::Tap;
    // Press: object name or Parent/child path; Debug: the option; Screenshot and Dump: the file.
    std::string name;
    std::optional<std::string> value;              // Debug: the value, when one was given
    double clockSeconds = 0;                       // Clock: how far the wall clock moves (negative: back)
    AdvertResult advert = AdvertResult::Finished;  // Advert: how the advert now playing ends
    KeyPress key{};                                // Key: the key struck

    bool operator==(const ScriptAction&) const = default;
};

struct Script {
    std::string source;                 // the file name as the player wrote it, for messages
    std::vector<ScriptAction> actions;  // in file order, which is also time order
};

struct ScriptParseResult {
    std::optional<Script> script;
    std::string error;  // "FILE:LINE: why" when the text could not be read
};

// Reads a whole script. Blank lines and lines starting with '#' are skipped; the first line that
// cannot be read makes the whole script unusable, since running half a script proves nothing.
ScriptParseResult ParseScript(std::string_view text, std::string source);

// One action without its time, as the --control protocol takes them ("press carUpgradeButton"):
// the action (its time 0, its line `line`), or nothing with the reason in `why`.
std::optional<ScriptAction> ParseAction(std::string_view text, int line, std::string& why);

// "FILE:LINE: why", the one shape of every message about a script line.
std::string ScriptLineError(const Script& script, const ScriptAction& action, std::string_view why);

// The one button `tap` presses.
inline constexpr std::string_view kTapButtonName = "clickerButton";

}  // namespace tk
