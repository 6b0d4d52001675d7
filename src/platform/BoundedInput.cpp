/*
 * Reads whole files under a size limit and turns text from outside into short, single-line message
 * parts. A read first rules out what is not a regular file, then gathers chunks until the end or
 * the limit, and gives back either the text or a reason worded to follow the file's name. The
 * quoting functions shorten first and write out control characters second.
 */
#include "platform/BoundedInput.h"

#include <fstream>
#include <vector>

#include <fmt/format.h>

#include "platform/RegularFile.h"

namespace tk {

namespace {

constexpr std::size_t kQuotedPrefixBytes = 40;

}  // namespace

std::optional<std::string> NotAFileToRead(const std::filesystem::path& file) {
    const std::optional<std::string> what = NotARegularFile(file);
    if (!what) return std::nullopt;
    // "not a file that can be looked at (...)" says it already.
    if (what->rfind("not ", 0) == 0) return "is " + *what;
    return "is " + *what + ", not a regular file";
}

BoundedRead ReadFileAtMost(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    BoundedRead result;
    if (std::optional<std::string> why = NotAFileToRead(file)) {
        result.problem = std::move(*why);
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    // An absent file passes the check above and is turned away here.
    if (!in) {
        result.problem = "cannot be read";
        return result;
    }
    std::string text;
    std::vector<char> chunk(64 * 1024);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            result.problem =
                fmt::format("is larger than {}, too large to be the right file", ByteSizeText(maxBytes));
            return result;
        }
    }
    // Reaching the end sets only the end and fail bits; the bad bit means a real read error.
    if (in.bad()) {
        result.problem = "cannot be read";
        return result;
    }
    result.text = std::move(text);
    return result;
}

std::string ByteSizeText(std::uintmax_t bytes) {
    // A unit is used only when it divides evenly: 1536 KB stays in KB, 1536 bytes in bytes.
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return fmt::format("{} MB", bytes >> 20);
    if (bytes >= 1024 && bytes % 1024 == 0) return fmt::format("{} KB", bytes >> 10);
    return fmt::format("{} bytes", bytes);
}

std::string ShortQuote(std::string_view text) {
    if (text.size() <= kQuotedPrefixBytes) return std::string(text);
    // Byte 40 exists, as the text is longer than that. If a three-byte character fills bytes 39 to
    // 41, the cut moves back to 39.
    std::size_t end = kQuotedPrefixBytes;
    // Back up to the start of a character: continuation bytes are 10xxxxxx.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return fmt::format("{}... ({} bytes)", text.substr(0, end), text.size());
}

std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // A plain char may be signed, which would make UTF-8 bytes negative and get them escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            line += c;
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            line += fmt::format("\\x{:02x}", byte);
        }
    }
    return line;
}

std::string Quotable(std::string_view text) {
    // Cutting first keeps an escape from being split and reports the length before escaping.
    return OneLine(ShortQuote(text));
}

std::string QuotablePath(std::string_view path) {
    if (path.size() <= kQuotedPrefixBytes) return OneLine(path);
    std::size_t start = path.size() - kQuotedPrefixBytes;
    // Forward to the start of a character, then of a folder's name when one starts in the tail.
    while (start < path.size() && (static_cast<unsigned char>(path[start]) & 0xC0) == 0x80) ++start;
    // A slash at the very end does not count, as nothing would be left after it.
    if (const std::size_t slash = path.find('/', start);
        slash != std::string_view::npos && slash + 1 < path.size())
        start = slash + 1;
    return fmt::format("...{} ({} bytes)", OneLine(path.substr(start)), path.size());
}

}  // namespace tk
