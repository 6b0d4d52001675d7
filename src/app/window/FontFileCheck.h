#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tk {

// stb_truetype trusts a font's own offsets and reads wherever they point. Before a byte buffer is
// handed to it, this checks that the buffer is one TrueType font whose tables, glyph index and
// character maps all lie inside it: a truncated download, a text file or random bytes are refused
// here with the reason in `why`. It does not prove a font sound to its last outline; the fonts the
// game loads are its own build outputs.
bool CheckTrueTypeFont(std::span<const uint8_t> bytes, std::string& why);

}  // namespace tk
