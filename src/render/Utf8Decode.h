#pragma once

#include <string_view>
#include <vector>

namespace tk {

// The characters of a UTF-8 string, into `out` (cleared first). A byte that does not begin or
// continue a character properly (an overlong form, a surrogate, a value past U+10FFFF, a cut-off
// sequence) becomes U+FFFD and decoding goes on after it; a zero byte ends the string, as it does
// for C text.
void DecodeUtf8(std::string_view utf8, std::vector<char32_t>& out);

}  // namespace tk
