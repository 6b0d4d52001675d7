/*
 * Turns a key press into the name scripts use and back, and digit keys into numbers and back.
 * Names in both directions share one table for the named keys, while digits are worked out from
 * their place in the enum. A name made by KeyPressName therefore reads back as the same press.
 */
#include "engine/ui/KeyPress.h"

#include <array>
#include <utility>

namespace tk {

namespace {

constexpr std::array<std::pair<Key, std::string_view>, 4> kNamedKeys{{
    {Key::Tab, "Tab"},
    {Key::Enter, "Enter"},
    {Key::Space, "Space"},
    {Key::Escape, "Escape"},
}};

constexpr std::string_view kShift = "Shift+";

}  // namespace

std::optional<Key> DigitKey(int digit) {
    if (digit < 1 || digit > 9) return std::nullopt;
    // Needs Digit1 to Digit9 to stand in unbroken order in Key: digit 3 gives Digit1 + 2, which is
    // Digit3.
    return static_cast<Key>(static_cast<int>(Key::Digit1) + digit - 1);
}

int DigitOf(Key key) {
    const int offset = static_cast<int>(key) - static_cast<int>(Key::Digit1);
    return offset >= 0 && offset < 9 ? offset + 1 : 0;
}

std::optional<KeyPress> KeyPressOfName(std::string_view name) {
    KeyPress press;
    if (name.starts_with(kShift)) {
        press.shift = true;
        name.remove_prefix(kShift.size());
    }
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') {
        press.key = *DigitKey(name[0] - '0');
        return press;
    }
    for (const auto& [key, keyName] : kNamedKeys) {
        if (name != keyName) continue;
        press.key = key;
        return press;
    }
    return std::nullopt;
}

std::string KeyPressName(const KeyPress& press) {
    std::string name = press.shift ? std::string(kShift) : std::string();
    if (const int digit = DigitOf(press.key)) return name + static_cast<char>('0' + digit);
    for (const auto& [key, keyName] : kNamedKeys)
        if (key == press.key) return name + std::string(keyName);
    return name;
}

}  // namespace tk
