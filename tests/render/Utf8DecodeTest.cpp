/*
 * Runs DecodeUtf8 over a table of valid and broken byte strings and compares the characters it
 * yields, with U+FFFD expected wherever the bytes are malformed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/Utf8Decode.h"

namespace tk {
namespace {

struct Utf8Case {
    const char* name;
    // A std::string rather than a char pointer, since one case holds a zero byte.
    std::string bytes;
    std::u32string characters;
};

TEST(Utf8Decode, DecodesCharactersAndReplacesWhatIsBroken) {
    const Utf8Case cases[] = {
        {"ascii", "Car 10", U"Car 10"},
        {"two bytes",
         "\xC3\x97"
         "2",
         U"\u00D72"},
        {"three bytes", "\xE2\x80\xA6", U"\u2026"},
        {"four bytes", "\xF0\x9F\x9A\x97", U"\U0001F697"},
        {"a zero ends it", std::string("ab\0cd", 5), U"ab"},
        {"a lone continuation byte",
         "a\x80"
         "b",
         U"a\uFFFD"
         "b"},
        {"a sequence cut short, then ascii",
         "\xE2\x80"
         "x",
         U"\uFFFDx"},
        {"cut short at the end", "x\xF0\x9F", U"x\uFFFD"},
        {"an overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"an overlong three-byte form", "\xE0\x80\xAF", U"\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
        {"bytes no character starts with", "\xFE\xFF", U"\uFFFD\uFFFD"},
    };
    // Shared by all cases, so DecodeUtf8 must replace the old contents, not append to them.
    std::vector<char32_t> decoded;
    for (const Utf8Case& c : cases) {
        DecodeUtf8(c.bytes, decoded);
        // The name tells which row failed.
        EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.characters) << c.name;
    }
}

}  // namespace
}  // namespace tk
