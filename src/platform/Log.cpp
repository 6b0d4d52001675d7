#include "platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "platform/BoundedInput.h"
#include "platform/DiskSpace.h"
#include "platform/RegularFile.h"

namespace tk {

// Hands the line to the innermost capture, if any; the log's lock is held. The capture lets it in
// as a friend, so it lives outside the anonymous namespace.
bool CaptureLine(std::string_view line);

namespace {

// One lock for the captures and the file: SDL may log from its own threads.
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

struct LogFile {
    std::filesystem::path path;
    int fd = -1;
    std::uintmax_t size = 0;
    std::uintmax_t rotateBytes = Log::kRotateBytes;
    bool alsoToStandardError = true;
    bool startsMidLine = false;  // the file ends inside a line: the next one begins on its own
    bool failing = false;        // the last line did not land: said once, until one lands again
};

LogFile& TheFile() {
    static LogFile file;
    return file;
}

void CloseLocked(LogFile& log) {
    if (log.fd >= 0) ::close(log.fd);
    log.fd = -1;
}

void ToStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// The current file moves aside as "<name>.1", so the log never holds more than two files' worth.
bool OpenLocked(LogFile& log, std::string* error, bool full = false) {
    const auto fail = [&](std::string_view why) {
        if (error)
            *error = fmt::format("cannot write the log file '{}'{}", QuotablePath(log.path.string()), why);
        return false;
    };
    // Appending to a device or a FIFO is no log: /dev/full takes nothing, a FIFO nobody reads blocks.
    if (const std::optional<std::string> what = NotARegularFile(log.path))
        return fail(fmt::format(": it is {}, not a regular file", *what));
    std::error_code ec;
    std::uintmax_t size =
        std::filesystem::exists(log.path, ec) ? std::filesystem::file_size(log.path, ec) : 0;
    if (ec) size = 0;
    if (full || size >= log.rotateBytes) {
        std::filesystem::path older = log.path;
        older += ".1";
        std::filesystem::rename(log.path, older, ec);
    }
    // Not blocking, should a FIFO have taken the file's place since it was looked at.
    log.fd = ::open(log.path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    struct stat status {};
    if (log.fd < 0 || ::fstat(log.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        CloseLocked(log);
        return fail("");
    }
    ::fcntl(log.fd, F_SETFL, ::fcntl(log.fd, F_GETFL) & ~O_NONBLOCK);
    log.size = static_cast<std::uintmax_t>(status.st_size);
    char last = '\n';
    log.startsMidLine = log.size > 0 && ::pread(log.fd, &last, 1, status.st_size - 1) == 1 && last != '\n';
    return true;
}

// Whether the line landed whole. It goes in one write, so lines from several sources never mix; a
// write cut short (a full disk) is taken back, so that no cut line runs into the next.
bool ToFileLocked(LogFile& log, std::string_view line) {
    if (log.fd < 0) return false;
    if (log.size + line.size() > log.rotateBytes && log.size > 0) {
        CloseLocked(log);
        if (!OpenLocked(log, nullptr, true)) return false;
    }
    std::string text;
    if (log.startsMidLine) text += '\n';
    text += line;
    // A write cut short is followed by one for the rest, which says why it was cut.
    std::size_t wrote = 0;
    int cause = 0;
    while (wrote < text.size() && cause == 0) {
        const ssize_t now = ::write(log.fd, text.data() + wrote, text.size() - wrote);
        if (now > 0) {
            wrote += static_cast<std::size_t>(now);
        } else if (now < 0 && errno != EINTR) {
            cause = errno;
        } else if (now == 0) {
            cause = ENOSPC;
        }
    }
    if (cause == 0) {
        log.size += text.size();
        log.startsMidLine = false;
        return true;
    }
    if (wrote > 0) {
        // Appended at the end: the cut piece is the file's last `wrote` bytes, unless another
        // program appended after it, which is left alone and ends the piece's line.
        struct stat status {};
        const off_t end = ::lseek(log.fd, 0, SEEK_CUR);
        const auto piece = static_cast<off_t>(wrote);
        if (end >= piece && ::fstat(log.fd, &status) == 0 && status.st_size == end &&
            ::ftruncate(log.fd, end - piece) == 0) {
            log.size = static_cast<std::uintmax_t>(end - piece);
        } else {
            log.startsMidLine = true;
        }
    }
    if (!log.failing) {
        log.failing = true;
        ToStandardError(fmt::format("cannot write the log file '{}' ({}); its lines are lost until it can\n",
                                    QuotablePath(log.path.string()), WriteFailureText(cause, log.path)));
    }
    return false;
}

void WriteLine(std::string_view line, bool userMustSee) {
    std::string text(line);
    text += '\n';
    std::lock_guard lock(LogMutex());
    if (CaptureLine(line)) return;
    LogFile& log = TheFile();
    if (ToFileLocked(log, text)) log.failing = false;
    if (userMustSee || log.fd < 0 || log.alsoToStandardError) ToStandardError(text);
}

}  // namespace

bool CaptureLine(std::string_view line) {
    if (Captures().empty()) return false;
    Captures().back()->lines_.emplace_back(line);
    return true;
}

void Log::Write(std::string_view line) {
    WriteLine(line, false);
}

void Log::Error(std::string_view line) {
    WriteLine(line, true);
}

bool Log::OpenFile(const std::filesystem::path& file, bool alsoToStandardError, std::string* error,
                   std::uintmax_t rotateBytes) {
    std::lock_guard lock(LogMutex());
    LogFile& log = TheFile();
    CloseLocked(log);
    log.path = file;
    log.rotateBytes = std::max<std::uintmax_t>(1, rotateBytes);
    log.alsoToStandardError = alsoToStandardError;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return OpenLocked(log, error);
}

void Log::CloseFile() {
    std::lock_guard lock(LogMutex());
    CloseLocked(TheFile());
    TheFile().alsoToStandardError = true;
}

int Log::QuietDescriptor() {
    std::lock_guard lock(LogMutex());
    const LogFile& log = TheFile();
    return log.fd >= 0 && !log.alsoToStandardError ? log.fd : -1;
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    auto& captures = Captures();
    // Usually the last one, but a capture that outlives an inner one must not leave a dangling entry.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view substring) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& line) { return line.find(substring) != std::string::npos; });
}

}  // namespace tk
