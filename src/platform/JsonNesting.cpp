/*
 * Measures bracket depth with a counter and two string-state flags, so its own stack use does not
 * grow with the input.
 */
#include "platform/JsonNesting.h"

#include <algorithm>

namespace tk {

std::size_t JsonNestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '{':
            case '[':
                // [{"a":"]"}] gives 2, as the bracket inside the string is skipped.
                deepest = std::max(deepest, ++depth);
                break;
            case '}':
            case ']':
                // Without the guard a leading ']' would wrap the unsigned depth, and the next '['
                // would bring it to 0, uncounted.
                if (depth > 0) --depth;  // unbalanced text is the reader's to refuse
                break;
            default:
                break;
        }
    }
    return deepest;
}

}  // namespace tk
