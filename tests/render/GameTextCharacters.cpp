/*
 * Finds the characters that a program's string literals can show. The folder version reads each
 * source file and hands its text to the scanner, which walks it once from left to right, steps
 * over comments and character literals and collects the contents of ordinary and raw strings.
 * Escapes are turned into UTF-8 bytes first, so a character comes out the same however the source
 * spells it. Everything goes into one map from character to the place it was first met.
 */
#include "render/GameTextCharacters.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

#include "render/Utf8Decode.h"

namespace tk {

namespace {

bool IsIdentifier(char c) {
    // The cast matters: isalnum is undefined for the negative values that bytes above 0x7F have
    // where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The first byte tells the length and each further byte carries six bits. U+00D7 gives 0xC0 | 3 =
// 0xC3 and 0x80 | 0x17 = 0x97.
void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The escapes of an ordinary literal, from just after the backslash; `i` ends past the escape.
void DecodeEscape(std::string_view s, std::size_t& i, std::string& out) {
    // The caller makes sure that a character follows the backslash; there is no check here.
    const char c = s[i++];
    // Reads up to `most` digits and stops early at the first other character or at the end of the
    // text, moving `i` along.
    auto hexDigits = [&](std::size_t most) {
        char32_t value = 0;
        for (std::size_t n = 0; n < most && i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]));
             ++n, ++i)
            value = value * 16 +
                    static_cast<char32_t>(std::isdigit(static_cast<unsigned char>(s[i]))
                                              ? s[i] - '0'
                                              : std::tolower(static_cast<unsigned char>(s[i])) - 'a' + 10);
        return value;
    };
    switch (c) {
        case 'u':
            AppendUtf8(hexDigits(4), out);
            break;
        case 'U':
            AppendUtf8(hexDigits(8), out);
            break;
        case 'x':
            // A single raw byte. Several in a row, such as \xE2\x80\xA6, become one character only
            // when the whole literal is decoded.
            out += static_cast<char>(hexDigits(2));
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        default:
            if (c >= '0' && c <= '7') {
                int value = c - '0';
                // At most two digits after the first: \101 gives 1, then 8, then 65, the letter A.
                for (int n = 0; n < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++n, ++i)
                    value = value * 8 + (s[i] - '0');
                out += static_cast<char>(value);
            } else {
                out += c;  // \" \' \\ \? and the rest stand for themselves
            }
    }
}

}  // namespace

void CollectLiteralCharacters(std::string_view s, const std::string& where, CharacterPlaces& found) {
    std::vector<char32_t> decoded;
    // Drops control characters, and the first place found for a character stays, since emplace
    // does not overwrite.
    auto take = [&](const std::string& text) {
        DecodeUtf8(text, decoded);
        for (const char32_t c : decoded)
            if (c >= 0x20 && c != 0x7F) found.emplace(c, where);
    };
    std::size_t i = 0;
    while (i < s.size()) {
        // Comments are tested before quotes, so a quotation mark or apostrophe inside a comment
        // opens nothing.
        if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string_view::npos) return;
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2);
            if (i == std::string_view::npos) return;
            i += 2;
        } else if (s[i] == '\'') {
            // 1'000'000 is a number, not a character literal.
            if (i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1])) && i + 1 < s.size() &&
                std::isxdigit(static_cast<unsigned char>(s[i + 1]))) {
                ++i;
                continue;
            }
            // A backslash takes the next character with it, so '\'' ends at its last quote; '"' is
            // passed over here and does not open a string.
            for (++i; i < s.size() && s[i] != '\''; ++i)
                if (s[i] == '\\') ++i;
            ++i;
        } else if (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"' &&
                   (i == 0 || !IsIdentifier(s[i - 1]) || s[i - 1] == '8' || s[i - 1] == 'L' ||
                    s[i - 1] == 'u' || s[i - 1] == 'U')) {
            // An R counts only at the start of a name or after an encoding prefix such as u8 or L.
            // What stands between the quote and the bracket is the delimiter.
            const std::size_t open = s.find('(', i + 2);
            if (open == std::string_view::npos) return;
            // For R"tk( the end is )tk", so a lone quote or bracket inside the string does not end
            // it. The contents are taken as they stand, because escapes mean nothing in a raw
            // string.
            const std::string close = ")" + std::string(s.substr(i + 2, open - i - 2)) + "\"";
            const std::size_t end = s.find(close, open + 1);
            if (end == std::string_view::npos) return;
            take(std::string(s.substr(open + 1, end - open - 1)));
            i = end + close.size();
        } else if (s[i] == '"') {
            std::string text;
            for (++i; i < s.size() && s[i] != '"';) {
                // A backslash as the very last character of the text is kept as a plain one, which
                // keeps DecodeEscape from reading past the end.
                if (s[i] == '\\' && i + 1 < s.size()) {
                    ++i;
                    DecodeEscape(s, i, text);
                } else {
                    text += s[i++];
                }
            }
            ++i;
            take(text);
        } else {
            ++i;
        }
    }
}

CharacterPlaces CollectLiteralCharacters(const std::filesystem::path& folder) {
    CharacterPlaces found;
    // The order in which a directory is walked is not specified, so the place noted for a
    // character used in several files can differ between machines.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        // Binary, so that the bytes reach the scanner without any newline translation.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        CollectLiteralCharacters(text.str(), entry.path().lexically_relative(folder).string(), found);
    }
    return found;
}

}  // namespace tk
