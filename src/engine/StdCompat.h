#pragma once

// The few C++20 pieces the browser's standard library (libc++ 13) does not have yet, in one place.
// Natively these are the standard ones; code uses the names below instead of spelling std::.

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#if __has_include(<coroutine>)
#include <coroutine>
#define TK_COROUTINE_NS std
#else
#include <experimental/coroutine>
#define TK_COROUTINE_NS std::experimental
#endif

namespace tk {

template <typename Promise = void>
using coroutine_handle = TK_COROUTINE_NS::coroutine_handle<Promise>;
using suspend_always = TK_COROUTINE_NS::suspend_always;
using suspend_never = TK_COROUTINE_NS::suspend_never;

// A float or double from the start of `text` in the "C" notation, as std::from_chars reads it: the
// end of the number, or nullptr (and `value` untouched) when no number starts there.
template <typename Float>
const char* ParseFloat(std::string_view text, Float& value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} ? end : nullptr;
#else
    // strtod needs a terminated string, and follows the locale, which the browser build never sets.
    // It also takes what from_chars refuses (leading blanks, a plus sign, hexadecimal): refuse those.
    if (text.empty() || !(text[0] == '-' || text[0] == '.' || (text[0] >= '0' && text[0] <= '9') ||
                          text[0] == 'i' || text[0] == 'n' || text[0] == 'I' || text[0] == 'N'))
        return nullptr;
    if (text.size() > 1 && (text[1] == 'x' || text[1] == 'X')) return nullptr;
    const std::string copy(text);
    char* end = nullptr;
    const double parsed = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str()) return nullptr;
    value = static_cast<Float>(parsed);
    return text.data() + (end - copy.c_str());
#endif
}

// std::bit_cast, which libc++ 13 lacks; both compilers have the builtin it is made of.
template <typename To, typename From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

}  // namespace tk

#undef TK_COROUTINE_NS
