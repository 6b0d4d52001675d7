/*
 * Checks that JsonNestingDepth returns the deepest bracket level of a raw text, which need not be
 * valid JSON.
 */
#include <gtest/gtest.h>

#include "platform/JsonNesting.h"

namespace tk {
namespace {

// An escaped quote does not end a text, but a quote after an escaped backslash does. Surplus
// closing brackets do not push the level below zero: "]]]]{" gives 1.
TEST(JsonNesting, CountsBracketsOutsideTextsOnly) {
    const struct {
        std::string text;
        std::size_t depth;
    } cases[] = {
        {"", 0},
        {"42", 0},
        {"{}", 1},
        {R"({"a":[1,{"b":[]}],"c":{}})", 4},
        {R"({"a":"[[[{{{"})", 1},
        {R"({"a":"\"[[[\\"})", 1},
        {R"({"a":"\\",  "b":[[]]})", 3},
        {"]]]]{", 1},
        {std::string(100000, '['), 100000},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonNestingDepth(c.text), c.depth) << c.text.substr(0, 30);
}

}  // namespace
}  // namespace tk
