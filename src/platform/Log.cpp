#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace tk {

namespace {

std::mutex& CaptureMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

}  // namespace

void Log::Write(std::string_view line) {
    {
        std::lock_guard lock(CaptureMutex());
        if (!Captures().empty()) {
            Captures().back()->lines_.emplace_back(line);
            return;
        }
    }
    // One write per line, so lines from several sources do not interleave mid-line.
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

LogCapture::LogCapture() {
    std::lock_guard lock(CaptureMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(CaptureMutex());
    auto& captures = Captures();
    // Usually the last one, but a capture that outlives an inner one must not leave a dangling entry.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view substring) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& line) { return line.find(substring) != std::string::npos; });
}

}  // namespace tk
