/*
 * Turns a key into a move of the focus ring, an escape, or a press at the aim point of a button,
 * and hands the resulting PressDown back to the caller, empty when there was nothing to press.
 */
#include "world/KeyboardPlay.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EscapePress.h"
#include "engine/ui/FocusRing.h"

namespace tk {

PressDown KeyboardPlay::PressKey(const KeyPress& press) {
    if (!canvas || !ring) return {};
    Button* focused = ring->focused();
    switch (press.key) {
        case Key::Tab:
            ring->Move(!press.shift);
            return {};
        case Key::Enter:
            return focused ? Tap(&focused->gameObject()) : PressDown{};
        case Key::Space:
            return Tap(focused ? &focused->gameObject() : tapButton);
        case Key::Escape:
            return PressEscape(*canvas);
        default:
            break;
    }
    const int digit = DigitOf(press.key);
    // Key 1 maps to entry 0 and key 5 to entry 4; other digits stop here, before the index is
    // formed.
    if (digit < 1 || digit > static_cast<int>(kUpgradeKeys)) return {};
    return TapUpgrade(upgradeButtons[static_cast<std::size_t>(digit - 1)]);
}

PressDown KeyboardPlay::Tap(GameObject* button) {
    if (!button) return {};
    const std::optional<glm::vec2> aim = AimPoint(*canvas, *button);
    return aim ? PressDownAt(*canvas, *aim) : PressDown{};
}

PressDown KeyboardPlay::TapUpgrade(GameObject* button) {
    const PressDown first = Tap(button);
    if (!first.closedPanel) return first;
    // The first press was spent on closing the panel, so the aim is worked out afresh; the result
    // still reports that closing.
    PressDown second = Tap(button);
    second.closedPanel = first.closedPanel;
    return second;
}

}  // namespace tk
