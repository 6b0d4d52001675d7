#include "app/TextOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <system_error>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "platform/BoundedInput.h"
#include "platform/DiskSpace.h"

namespace tk {

namespace {

// Writes all of `text` to `fd`; the system error, or 0.
int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t wrote = ::write(fd, text.data(), text.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return 0;
}

// A device or a pipe (/dev/null, a terminal) is written in place: there is nothing to put beside it.
bool IsSpecialFile(const std::filesystem::path& target) {
    std::error_code ec;
    const auto status = std::filesystem::status(target, ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

}  // namespace

bool WriteTextOutput(const std::string& target, std::string_view text, std::ostream& standardOutput,
                     std::string& error) {
    if (target == kStandardOutput) {
        standardOutput.write(text.data(), static_cast<std::streamsize>(text.size()));
        standardOutput.flush();
        if (!standardOutput) {
            error = "cannot write to standard output";
            return false;
        }
        return true;
    }
    const auto fail = [&](int systemError) {
        error =
            fmt::format("cannot write '{}': {}", QuotablePath(target), WriteFailureText(systemError, target));
        return false;
    };
    if (IsSpecialFile(target)) {
        // A device has no disk to be full and no free space to tell: what it says is what failed.
        const auto refused = [&](std::string_view why) {
            error = fmt::format("cannot write '{}': {}", QuotablePath(target), why);
            return false;
        };
        // Not blocking: a FIFO that nobody reads would hold the open for ever.
        const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENXIO) return refused("nothing reads from it");
        if (fd < 0) return refused(std::strerror(errno));
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        const int written = WriteAll(fd, text);
        ::close(fd);
        return written == 0 || refused(fmt::format("the write failed ({})", std::strerror(written)));
    }

    // Written beside the target and renamed over it only once whole: a full disk leaves the old
    // file, or none, but never an empty or cut-off one.
    const std::string temporary = fmt::format("{}.tmp-{}", target, ::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno);
    int problem = WriteAll(fd, text);
    if (problem == 0 && ::fsync(fd) != 0) problem = errno;
    if (::close(fd) != 0 && problem == 0) problem = errno;
    if (problem == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) problem = errno;
    if (problem != 0) {
        ::unlink(temporary.c_str());
        return fail(problem);
    }
    return true;
}

}  // namespace tk
