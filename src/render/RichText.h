#pragma once

#include <string_view>
#include <vector>

#include "engine/Color.h"

namespace tk {

// One stretch of a label drawn in one style. `text` points into the label's own string.
struct TextRun {
    std::string_view text;
    float size = 36.0f;
    Color color;
    bool bold = false;
    bool startsLine = false;  // a line break comes before it
};

struct TextStyle {
    float size = 36.0f;
    Color color;
    bool bold = false;
};

// Splits a label into styled runs: <b>, <color=#rrggbb[aa]>, <size=n> (and <i>, drawn upright) when
// `rich`, and line breaks either way. Tags the label understands but with an unreadable value
// (<color=teal>, <size=-3>) vanish and leave the style as it was; anything else reads literally,
// as Text::PlainText does. Appends to `out` after clearing it; empty runs are dropped.
void ParseRichText(std::string_view source, bool rich, const TextStyle& base, std::vector<TextRun>& out);

}  // namespace tk
