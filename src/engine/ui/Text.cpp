/*
 * Strips the known rich-text tags from a label in one left-to-right pass and keeps everything else
 * as typed.
 */
#include "engine/ui/Text.h"

namespace tk {

std::string Text::PlainText() const {
    if (!richText) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            const std::string_view tag = close == std::string::npos
                                             ? std::string_view{}
                                             : std::string_view(text).substr(i + 1, close - i - 1);
            const bool known = tag == "b" || tag == "/b" || tag == "i" || tag == "/i" ||
                               tag.starts_with("color=") || tag == "/color" || tag.starts_with("size=") ||
                               tag == "/size";
            if (known) {
                i = close;
                continue;
            }
        }
        // For an unknown or unclosed tag only the '<' is copied and the scan resumes right after
        // it, so "a<<b>c" gives "a<c".
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace tk
