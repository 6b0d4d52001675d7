#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tk {

// Every character the string literals of C++ source text can put on screen (code points from
// U+0020 up, escapes decoded, comments and character literals skipped), each with the first place
// it was seen.
using CharacterPlaces = std::map<char32_t, std::string>;
void CollectLiteralCharacters(std::string_view source, const std::string& where, CharacterPlaces& found);
// The same over every .h and .cpp under `folder`.
CharacterPlaces CollectLiteralCharacters(const std::filesystem::path& folder);

}  // namespace tk
