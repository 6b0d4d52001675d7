/*
 * Puts the state of a disk or a failed write into short phrases for the player. WriteFailureText
 * chooses its phrase by errno value and calls on FreeSpaceText only for the two out-of-space
 * codes.
 */
#include "platform/DiskSpace.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace tk {

std::string FreeSpaceText(const std::filesystem::path& file) {
    // A bare file name has no parent, and statvfs rejects an empty path, so the current directory
    // is asked instead.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0) return "free space unknown";
    // Blocks open to ordinary users times the block size: 3072 blocks of 4096 bytes give "12.0 MB
    // free".
    const double bytes = static_cast<double>(info.f_bavail) * static_cast<double>(info.f_frsize);
    if (bytes < 1024.0 * 1024.0) return fmt::format("{:.0f} KB free", bytes / 1024.0);
    if (bytes < 1024.0 * 1024.0 * 1024.0) return fmt::format("{:.1f} MB free", bytes / (1024.0 * 1024.0));
    return fmt::format("{:.1f} GB free", bytes / (1024.0 * 1024.0 * 1024.0));
}

std::string WriteFailureText(int error, const std::filesystem::path& file) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return fmt::format("the disk is full ({})", FreeSpaceText(file));
        case EFBIG:
            return "the file has reached the size limit set for this program";
        case EROFS:
        case EACCES:
        case EPERM:
            return "it cannot be written here (read-only)";
        default:
            return std::strerror(error);
    }
}

}  // namespace tk
