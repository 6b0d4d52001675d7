/*
 * Describes what stands at a path when it is not a regular file, judging by the status with links
 * followed and then reading the link itself only to add its target to the wording.
 */
#include "platform/RegularFile.h"

#include <system_error>

#include "platform/BoundedInput.h"

namespace tk {

namespace {

const char* KindName(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::character:
            return "a character device";
        case std::filesystem::file_type::block:
            return "a block device";
        case std::filesystem::file_type::fifo:
            return "a FIFO";
        case std::filesystem::file_type::socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

}  // namespace

std::optional<std::string> NotARegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Comes before the error check, since a missing path may set `ec` too; a dangling link also
    // ends here.
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (ec) return std::string("not a file that can be looked at (") + ec.message() + ")";
    if (status.type() == std::filesystem::file_type::regular) return std::nullopt;

    std::string what = KindName(status.type());
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
        // Reads one hop only: a link to a link names the next link. If it cannot be read, the kind
        // stands alone.
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (!ec) what += " (a link to " + OneLine(ShortQuote(target.string())) + ")";
    }
    return what;
}

}  // namespace tk
