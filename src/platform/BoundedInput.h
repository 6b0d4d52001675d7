#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tk {

// How much of each file the program reads at most. A real one is far smaller; past these it is the
// wrong file (or /dev/zero), and reading on would only eat memory.
inline constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;
inline constexpr std::uintmax_t kMaxSaveFileBytes = 64u << 20;
inline constexpr std::uintmax_t kMaxSettingsBytes = 1u << 20;

struct BoundedRead {
    std::optional<std::string> text;  // nothing when the file could not be read or is too large
    std::string problem;  // why not, without the file name: "cannot be read", "is larger than 1 MB"
};

// Why `file` is not to be read, in words that follow its name ("is a FIFO, not a regular file"),
// or nothing when it is a regular file or absent. Only looks: a FIFO without a writer is never
// opened, which would wait for ever, and a device never streams into memory.
std::optional<std::string> NotAFileToRead(const std::filesystem::path& file);

// The whole file, or the reason it was not taken; never reads more than `maxBytes` + 1 bytes, and
// nothing of what is not a regular file.
BoundedRead ReadFileAtMost(const std::filesystem::path& file, std::uintmax_t maxBytes);

// "16 MB", "1 MB", "512 KB": a limit as people read it.
std::string ByteSizeText(std::uintmax_t bytes);

// A text as it may be quoted in a message: whole when short, else its first few characters and
// how long it was ("aaaaaaaaaaaaaaaaaaaaaaaa... (10485760 bytes)"), never cut inside a UTF-8 character.
std::string ShortQuote(std::string_view text);

// A text from outside (a key read from a damaged store, say) as it may stand in a one-line
// message: line breaks, tabs and other control characters written out as \n, \t, \x1b.
std::string OneLine(std::string_view text);

// Anything from outside (a path, a script's words, a name, a key, a value) as a message quotes it:
// by its start (ShortQuote), control characters written out (OneLine). A terminal shown the
// message obeys nothing in it, and no line runs to thousands of characters.
std::string Quotable(std::string_view text);
// A path as a message quotes it: a long one by its last 40 bytes, from a folder's name on where it
// can ("...share/tollkeeper/tollkeeper.log (52 bytes)"), since its end says which file it is.
std::string QuotablePath(std::string_view path);

}  // namespace tk
