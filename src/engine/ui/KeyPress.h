#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tk {

// The keys the interface answers, whatever reports them (a window, a page, a script).
enum class Key {
    Tab,
    Enter,
    Space,
    Escape,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9
};

struct KeyPress {
    Key key = Key::Tab;
    bool shift = false;

    bool operator==(const KeyPress&) const = default;
};

// The digit key for 1..9; nothing for any other number.
std::optional<Key> DigitKey(int digit);
// 1..9 for a digit key, 0 for the others.
int DigitOf(Key key);

// Names as scripts write them: "Tab", "Shift+Tab", "Enter", "Space", "Escape", "1" ... "9".
std::optional<KeyPress> KeyPressOfName(std::string_view name);
std::string KeyPressName(const KeyPress& press);

}  // namespace tk
