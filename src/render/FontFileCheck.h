#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tk {

// stb_truetype trusts a font's own offsets and reads wherever they point. Before a byte buffer is
// handed to it, this walks everything stb_truetype will read (the table directory, the metrics, the
// character map, every glyph's outline, the kerning) and checks that it lies inside the buffer and
// is of a form stb_truetype reads safely: a truncated download, a text file, random bytes or a
// damaged table are refused here with the reason in `why`.
bool CheckTrueTypeFont(std::span<const uint8_t> bytes, std::string& why);

}  // namespace tk
