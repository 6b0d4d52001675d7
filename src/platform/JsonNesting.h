#pragma once

#include <cstddef>
#include <string_view>

namespace tk {

// The deepest nesting any text we read may have. JSON readers descend recursively, so a hostile or
// corrupt file of a million '[' would otherwise overflow the stack before any check could run.
inline constexpr std::size_t kMaxJsonNesting = 16;

// The deepest bracket nesting of a JSON text ('{' and '[' outside strings), found in one pass
// without recursion. The text need not be valid JSON.
std::size_t JsonNestingDepth(std::string_view text);

}  // namespace tk
