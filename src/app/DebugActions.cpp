/*
 * Checks and carries out debug actions against a game's DebugOptionSet. Both steps find the option
 * by name and read the value text according to the option's kind. DebugActionProblem returns the
 * first thing wrong as a message, while ApplyDebugAction reads the same text again and skips
 * silently what it cannot use, so a bad action is only noticed if the check runs first.
 * InstallDebugActions hooks the two into the runner.
 */
#include "app/DebugActions.h"

#include <charconv>
#include <string_view>

#include <fmt/format.h>

#include "content/Game.h"
#include "engine/World.h"
#include "platform/BoundedInput.h"
#include "platform/DebugOptionSet.h"

namespace tk {

namespace {

// Names must match exactly, case included; the first match wins, and null means there is no such
// option.
DebugOption* FindOption(DebugOptionSet& options, std::string_view name) {
    for (DebugOption& option : options.Options())
        if (option.name == name) return &option;
    return nullptr;
}

std::optional<int> ReadInteger(std::string_view text) {
    int value = 0;
    const char* begin = text.data();
    // from_chars takes a minus but not a plus, so "+20" is read from its second character.
    if (!text.empty() && text.front() == '+') ++begin;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    // Leftover text, as in "20x", and numbers that do not fit an int are refused, not cut short.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "off" gives a set optional holding false, and unreadable text an empty one, so callers must test
// for presence, not for the bool.
std::optional<bool> ReadSwitch(std::string_view text) {
    if (text == "true" || text == "on" || text == "1") return true;
    if (text == "false" || text == "off" || text == "0") return false;
    return std::nullopt;
}

std::string OptionNames(DebugOptionSet& options) {
    std::string names;
    for (const DebugOption& option : options.Options()) names += (names.empty() ? "" : ", ") + option.name;
    return names;
}

}  // namespace

std::optional<std::string> DebugActionProblem(DebugOptionSet* options, const ScriptAction& action) {
    if (!options) return std::string("debug options are not available in this game");
    const DebugOption* option = FindOption(*options, action.name);
    if (!option)
        return fmt::format("no debug option is named '{}' (there are: {})", Quotable(action.name),
                           OptionNames(*options));
    switch (option->kind) {
        case DebugOption::Kind::Integer:
            if (!action.value || !ReadInteger(*action.value))
                return fmt::format("debug {} needs a whole number, such as debug {} 20", option->name,
                                   option->name);
            break;
        case DebugOption::Kind::Switch:
            if (!action.value || !ReadSwitch(*action.value))
                return fmt::format("debug {} needs true or false", option->name);
            break;
        case DebugOption::Kind::Operation:
            if (action.value)
                return fmt::format("debug {} takes no value, found '{}'", option->name,
                                   Quotable(*action.value));
            break;
    }
    return std::nullopt;
}

// An unknown option, an unreadable value or an unset callback leaves the game as it was.
void ApplyDebugAction(DebugOptionSet& options, const ScriptAction& action) {
    DebugOption* option = FindOption(options, action.name);
    if (!option) return;
    switch (option->kind) {
        case DebugOption::Kind::Integer:
            if (const auto value = action.value ? ReadInteger(*action.value) : std::nullopt;
                value && option->setInt)
                option->setInt(*value);
            break;
        case DebugOption::Kind::Switch:
            if (const auto value = action.value ? ReadSwitch(*action.value) : std::nullopt;
                value && option->setBool)
                option->setBool(*value);
            break;
        case DebugOption::Kind::Operation:
            if (option->invoke) option->invoke();
            break;
    }
}

void InstallDebugActions(HeadlessRunner& runner) {
    // The set is looked up in the game at each call, so the hooks keep no pointer to it. Without
    // the service the pointer is null, which the check reports as a problem.
    runner.debugCheck = [](Game& game, const ScriptAction& action) {
        return DebugActionProblem(game.world().GetService<DebugOptionSet>(), action);
    };
    runner.debugHandler = [](Game& game, const ScriptAction& action) {
        if (DebugOptionSet* options = game.world().GetService<DebugOptionSet>())
            ApplyDebugAction(*options, action);
    };
}

}  // namespace tk
