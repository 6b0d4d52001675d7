#pragma once

#include <optional>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/Script.h"

namespace tk {

class DebugOptionSet;

// Why a script's `debug OPTION [VALUE]` cannot be carried out with these options: an unknown option,
// a missing or unreadable value, or a value given to an operation. Checked before the first frame.
std::optional<std::string> DebugActionProblem(DebugOptionSet* options, const ScriptAction& action);

// Carries out a checked `debug` action as the panel would: writes the number or the switch, or runs
// the operation.
void ApplyDebugAction(DebugOptionSet& options, const ScriptAction& action);

// Lets the runner's `debug` lines reach the game's options: checked before the run, applied in it.
void InstallDebugActions(HeadlessRunner& runner);

}  // namespace tk
