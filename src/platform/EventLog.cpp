/*
 * Gathers events as JSON, one object a line, in memory and passes them in batches to a sink, when
 * enough time or text has built up and at destruction. The file sink opens its file anew for each
 * batch and, before a line would break the size limit, renames the file aside and starts another.
 * A failed batch is dropped, not retried, and the log hears only of the change between failing and
 * working.
 */
#include "platform/EventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "platform/BoundedInput.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Log.h"

namespace tk {

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// Every byte, or false with errno set; `written` counts what did reach the file.
bool WriteAll(int fd, std::string_view data, std::size_t& written) {
    written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // Writing nothing is not an error to the system and sets no errno, but callers report
            // errno.
            errno = ENOSPC;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Some file systems report a failed write only here.
    bool Close() {
        if (fd_ < 0) return true;
        // Given up before the result is known: the number may soon belong to another file, so the
        // destructor must not close it again.
        const int result = ::close(std::exchange(fd_, -1));
        return result == 0;
    }

  private:
    int fd_;
};

int OpenForAppending(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

}  // namespace

EventLog::EventLog(const Clock& clock, std::unique_ptr<EventLineSink> sink, double flushSeconds)
    : clock_(clock), sink_(std::move(sink)), flushSeconds_(flushSeconds) {}

EventLog::~EventLog() {
    Flush();
}

void EventLog::Add(std::string_view service, const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json line;
    line["service"] = service;
    line["time"] = FormatDateTime(clock_.Now());
    // A field called "service" or "time" replaces the value set above, keeping its place in the
    // line.
    if (fields.is_object())
        for (const auto& [key, value] : fields.items()) line[key] = value;
    // Names come from the game itself, but a stray byte must not throw in the middle of a frame.
    buffer_ += line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // Line breaks inside strings are escaped by dump, so this byte only ever ends an event; the
    // file sink splits on it.
    buffer_ += '\n';
    if (buffer_.size() >= kMaxBufferedBytes) Flush();
}

void EventLog::Advance(double seconds) {
    sinceFlush_ += seconds;
    if (sinceFlush_ >= flushSeconds_) Flush();
}

void EventLog::Flush() {
    // Reset even when the write fails, so a broken sink is not tried again on every frame.
    sinceFlush_ = 0;
    if (buffer_.empty() || !sink_) {
        buffer_.clear();
        return;
    }
    std::string error;
    const bool ok = sink_->Append(buffer_, error);
    // Dropped after a failure too: part may have reached the file, and keeping it would let the
    // buffer grow.
    buffer_.clear();
    if (!ok && !failing_) {
        failing_ = true;
        Log::Write("events: " + error + "; events are dropped until they can be written again");
    } else if (ok && failing_) {
        failing_ = false;
        Log::Write("events: written again");
    }
}

EventFileSink::EventFileSink(std::filesystem::path file, std::size_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

std::filesystem::path EventFileSink::RotatedFile() const {
    std::filesystem::path rotated = file_;
    rotated += ".1";
    return rotated;
}

// A file left by a run that stopped part-way through a line gets a line break before the next one,
// so that the damage stays within that one line.
bool EventFileSink::EndsMidLine(long long size) {
    if (size <= 0) return false;
    // midLine_ remembers a write of this sink that broke off; the file's own last byte is read at
    // most once, for what an earlier run left.
    if (midLine_) return true;
    if (tailChecked_) return false;
    tailChecked_ = true;
    const int reader = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (reader < 0) return false;
    char last = '\n';
    const bool read = ::pread(reader, &last, 1, static_cast<off_t>(size - 1)) == 1;
    ::close(reader);
    return read && last != '\n';
}

bool EventFileSink::Append(std::string_view lines, std::string& error) {
    auto fail = [&](std::string what) {
        error = fmt::format("cannot write '{}': {}", QuotablePath(file_.string()), what);
        return false;
    };
    auto fd = std::make_unique<FileDescriptor>(OpenForAppending(file_));
    if (fd->get() < 0) return fail(Reason(errno));
    struct stat status {};
    if (::fstat(fd->get(), &status) != 0) return fail(Reason(errno));
    // A device or a pipe has no size to bound.
    const bool bounded = S_ISREG(status.st_mode) && maxBytes_ > 0;
    long long size = S_ISREG(status.st_mode) ? static_cast<long long>(status.st_size) : 0;

    std::string chunk;
    if (S_ISREG(status.st_mode) && EndsMidLine(size)) chunk += '\n';
    auto writeChunk = [&]() {
        std::size_t written = 0;
        const bool ok = WriteAll(fd->get(), chunk, written);
        // Kept before the formatting below can change errno.
        const int saved = errno;
        if (!ok) {
            midLine_ = midLine_ || written > 0;
            error = fmt::format("cannot write '{}': {}", QuotablePath(file_.string()), Reason(saved));
            return false;
        }
        midLine_ = false;
        size += static_cast<long long>(chunk.size());
        chunk.clear();
        return true;
    };

    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::size_t length = end == std::string_view::npos ? lines.size() : end + 1;
        const std::string_view line = lines.substr(0, length);
        lines.remove_prefix(length);
        const auto pending = static_cast<long long>(chunk.size());
        // With a limit of 100, 60 bytes in the file and 30 pending, a 20-byte line makes 110: the
        // 30 go to the old file, the line to a new one. A line longer than the limit still goes
        // whole into an empty file.
        if (bounded && size + pending > 0 &&
            size + pending + static_cast<long long>(line.size()) > static_cast<long long>(maxBytes_)) {
            if (!chunk.empty() && !writeChunk()) return false;
            if (!fd->Close()) return fail(Reason(errno));
            std::error_code ec;
            // Replaces any earlier ".1" file, so only one old file is kept.
            std::filesystem::rename(file_, RotatedFile(), ec);
            if (ec)
                return fail(fmt::format("cannot rename it to '{}': {}", QuotablePath(RotatedFile().string()),
                                        ec.message()));
            midLine_ = false;
            fd = std::make_unique<FileDescriptor>(OpenForAppending(file_));
            if (fd->get() < 0) return fail(Reason(errno));
            size = 0;
        }
        chunk += line;
    }
    if (!chunk.empty() && !writeChunk()) return false;
    // Closed here rather than left to the destructor, which could not report a failure.
    if (!fd->Close()) return fail(Reason(errno));
    return true;
}

bool EventStreamSink::Append(std::string_view lines, std::string& error) {
    // The flush pushes the batch out now, so a failure shows in this call and not a later one.
    if (std::fwrite(lines.data(), 1, lines.size(), stream_) != lines.size() || std::fflush(stream_) != 0) {
        error = std::string("cannot write to the output: ") + Reason(errno);
        // The error mark stays on a stream until cleared, and the next batch should start without
        // it.
        std::clearerr(stream_);
        return false;
    }
    return true;
}

}  // namespace tk
