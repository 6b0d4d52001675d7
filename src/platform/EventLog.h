#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tk {

class Clock;

// Where the event lines end up. Append gets whole lines, each ending in a newline.
class EventLineSink {
  public:
    virtual ~EventLineSink() = default;
    // False, with `error` saying why, when the lines could not all be written.
    virtual bool Append(std::string_view lines, std::string& error) = 0;
};

// The lines of the outside services' events, one JSON object each, kept in the order they were sent
// and handed to the sink in batches, so that sending an event never waits for a disk. Flush() runs
// at pause and quit; Advance() flushes once enough game time has passed since the last flush.
//
// A sink that fails is reported once in the log, and the lines of that batch are dropped: events
// are worth less than a smooth frame, and nothing saved depends on them. When the sink works again,
// one more line says so.
class EventLog {
  public:
    static constexpr double kDefaultFlushSeconds = 5.0;
    // A burst beyond this is handed on at once rather than held until the next flush.
    static constexpr std::size_t kMaxBufferedBytes = 256 * 1024;

    EventLog(const Clock& clock, std::unique_ptr<EventLineSink> sink,
             double flushSeconds = kDefaultFlushSeconds);
    ~EventLog();  // flushes
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // One line: {"service": service, "time": the local time as saves write it, ...fields}.
    void Add(std::string_view service, const nlohmann::ordered_json& fields);

    void Advance(double seconds);
    void Flush();

    std::size_t bufferedBytes() const { return buffer_.size(); }
    bool failing() const { return failing_; }

  private:
    const Clock& clock_;
    std::unique_ptr<EventLineSink> sink_;
    double flushSeconds_;
    double sinceFlush_ = 0;
    std::string buffer_;
    bool failing_ = false;
};

// Appends to a file, opened for each batch (a file removed in the meantime is simply made again).
// Past `maxBytes` the file is renamed to FILE.1, replacing an older one, and a new FILE begins; so
// at most about twice that is ever kept. A line is never split between the two.
class EventFileSink : public EventLineSink {
  public:
    static constexpr std::size_t kDefaultMaxBytes = 10u * 1024u * 1024u;

    explicit EventFileSink(std::filesystem::path file, std::size_t maxBytes = kDefaultMaxBytes);
    bool Append(std::string_view lines, std::string& error) override;

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path RotatedFile() const;

  private:
    bool EndsMidLine(long long size);

    std::filesystem::path file_;
    std::size_t maxBytes_;
    bool tailChecked_ = false;
    bool midLine_ = false;  // a failed write left part of a line behind
};

// Writes to an open stream (standard output), flushing after each batch.
class EventStreamSink : public EventLineSink {
  public:
    explicit EventStreamSink(std::FILE* stream) : stream_(stream) {}
    bool Append(std::string_view lines, std::string& error) override;

  private:
    std::FILE* stream_;
};

// Keeps the lines in memory; `fail` makes every batch fail. For tests.
class MemoryEventSink : public EventLineSink {
  public:
    bool Append(std::string_view lines, std::string& error) override {
        if (fail) {
            error = "the memory sink refuses";
            return false;
        }
        text += lines;
        ++batches;
        return true;
    }
    std::string text;
    int batches = 0;
    bool fail = false;
};

}  // namespace tk
