#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tk {

// Keeps a failure that repeats (every save of a long run on a read-only or full disk) from filling
// the log: the first time it is written in full, the repeats are only counted, and the count is
// written once the failure changes, stops, or the log is destroyed:
//
//     preference store /x/tollkeeper.db: cannot commit a save: the disk is full (12 KB free)
//     preference store /x/tollkeeper.db: cannot commit a save: failed 2,399 more times
class PreferenceStoreFailureLog {
  public:
    PreferenceStoreFailureLog() = default;
    ~PreferenceStoreFailureLog();
    PreferenceStoreFailureLog(const PreferenceStoreFailureLog&) = delete;
    PreferenceStoreFailureLog& operator=(const PreferenceStoreFailureLog&) = delete;

    // `what` names the failed operation, `cause` why; the pair decides what counts as a repeat.
    void Failed(std::string_view what, std::string_view cause);
    // The operation worked: a failure being counted is closed, with a word that it works again.
    void Succeeded();

    // How many lines were written to the log, for tests.
    int64_t LinesWritten() const { return linesWritten_; }

  private:
    void Flush();
    void Write(const std::string& line);

    std::string what_;
    std::string cause_;
    int64_t repeats_ = 0;
    bool failing_ = false;
    int64_t linesWritten_ = 0;
};

// 2399 -> "2,399", for counts people read.
std::string GroupedCount(int64_t count);

}  // namespace tk
