/*
 * Decodes UTF-8 in one forward pass, writing U+FFFD for malformed input instead of failing. The
 * lead byte sets the length, the first bits and the smallest value allowed; continuation bytes add
 * six bits each, and the finished value is checked last.
 */
#include "render/Utf8Decode.h"

#include <cstdint>

namespace tk {

void DecodeUtf8(std::string_view utf8, std::vector<char32_t>& out) {
    constexpr char32_t kReplacement = 0xFFFD;
    out.clear();
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        if (lead == 0) break;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        char32_t smallest = 0;
        // 0xC0 and 0xC1 could only begin overlong forms, so they keep length 0.
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, value = lead & 0x1F, smallest = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, value = lead & 0x0F, smallest = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, value = lead & 0x07, smallest = 0x10000;
        if (length == 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        int taken = 1;
        while (taken < length && i + static_cast<std::size_t>(taken) < utf8.size()) {
            const auto next = static_cast<uint8_t>(utf8[i + static_cast<std::size_t>(taken)]);
            // The offending byte is not consumed: E2 82 41 gives one U+FFFD, then 'A'.
            if ((next & 0xC0) != 0x80) break;
            value = value << 6 | (next & 0x3F);
            ++taken;
        }
        i += static_cast<std::size_t>(taken);
        const bool whole = taken == length;
        const bool valid =
            whole && value >= smallest && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        // E2 82 AC builds 0x2, 0x82, then 0x20AC, which passes.
        out.push_back(valid ? value : kReplacement);
    }
}

}  // namespace tk
