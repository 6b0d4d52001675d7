#include "app/HeadlessRunner.h"

#include <cmath>

#include <fmt/format.h>
#include "platform/BoundedInput.h"

namespace tk {

namespace {

// Far below a frame (16.7 ms), far above the error of a decimal time written with a dozen digits.
constexpr double kDueSlackSeconds = 1e-9;

int CountNamed(const GameObject& parent, std::string_view name) {
    int count = 0;
    for (const GameObject* child : parent.children()) {
        if (child->name == name) ++count;
        count += CountNamed(*child, name);
    }
    return count;
}

}  // namespace

int64_t FrameCountFor(double seconds) {
    if (!(seconds > 0)) return 0;
    return std::llround(seconds * kFramesPerSecond);
}

double FrameStartTime(int64_t frame) {
    return static_cast<double>(frame) / kFramesPerSecond;
}

bool IsDueBefore(const ScriptAction& action, int64_t frame) {
    return action.time <= FrameStartTime(frame) + kDueSlackSeconds;
}

LocalDateTime TruncateToWholeSeconds(LocalDateTime time) {
    // Ticks count from year 1, so they are never negative for a real date; keep the floor for the rest.
    int64_t remainder = time.ticks % TimeSpan::kMicrosPerSecond;
    if (remainder < 0) remainder += TimeSpan::kMicrosPerSecond;
    return {time.ticks - remainder};
}

LocalDateTime SimulatedClockStart(const std::optional<LocalDateTime>& clock) {
    return clock ? *clock : TruncateToWholeSeconds(SystemLocalNow());
}

std::optional<std::string> PressTargetProblem(const GameObject& canvas, std::string_view name,
                                              const GameObject* object) {
    if (!object) {
        if (name.find('/') == std::string_view::npos && CountNamed(canvas, name) > 1) {
            return fmt::format("'{}' stands more than once in the interface; name it as Parent/{}",
                               Quotable(name), Quotable(name));
        }
        return fmt::format("no interface object is named '{}'", Quotable(name));
    }
    if (!object->GetComponent<Button>()) return fmt::format("'{}' is not a button", Quotable(name));
    return std::nullopt;
}

}  // namespace tk
