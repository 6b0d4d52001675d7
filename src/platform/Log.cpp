#include "platform/Log.h"
#include "platform/BoundedInput.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <system_error>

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
    std::FILE* file = nullptr;
    std::uintmax_t size = 0;
    std::uintmax_t rotateBytes = Log::kRotateBytes;
    bool alsoToStandardError = true;
};

LogFile& TheFile() {
    static LogFile file;
    return file;
}

void CloseLocked(LogFile& log) {
    if (log.file) std::fclose(log.file);
    log.file = nullptr;
}

// The current file moves aside as "<name>.1", so the log never holds more than two files' worth.
bool OpenLocked(LogFile& log, std::string* error, bool full = false) {
    std::error_code ec;
    std::uintmax_t size =
        std::filesystem::exists(log.path, ec) ? std::filesystem::file_size(log.path, ec) : 0;
    if (ec) size = 0;
    if (full || size >= log.rotateBytes) {
        std::filesystem::path older = log.path;
        older += ".1";
        std::filesystem::rename(log.path, older, ec);
        size = 0;
    }
    log.file = std::fopen(log.path.string().c_str(), "ab");
    if (!log.file) {
        if (error) *error = "cannot write the log file '" + QuotablePath(log.path.string()) + "'";
        return false;
    }
    log.size = size;
    return true;
}

void ToStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void ToFileLocked(LogFile& log, std::string_view text) {
    if (!log.file) return;
    if (log.size + text.size() > log.rotateBytes && log.size > 0) {
        CloseLocked(log);
        if (!OpenLocked(log, nullptr, true)) return;
    }
    std::fwrite(text.data(), 1, text.size(), log.file);
    std::fflush(log.file);
    log.size += text.size();
}

void WriteLine(std::string_view line, bool userMustSee) {
    // One write per line, so lines from several sources do not interleave mid-line.
    std::string text(line);
    text += '\n';
    std::lock_guard lock(LogMutex());
    if (CaptureLine(line)) return;
    LogFile& log = TheFile();
    ToFileLocked(log, text);
    if (userMustSee || !log.file || log.alsoToStandardError) ToStandardError(text);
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
    return log.file && !log.alsoToStandardError ? fileno(log.file) : -1;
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
