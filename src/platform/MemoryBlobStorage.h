#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/BlobStorage.h"

namespace tk {

// A blob held in memory, for tests: it can be told to refuse writes (a full storage, say) or reads
// (a storage that is not there), and counts the writes it was asked for.
class MemoryBlobStorage : public BlobStorage {
  public:
    explicit MemoryBlobStorage(std::string name = "memory blob", std::optional<std::string> text = {});

    std::string Describe() const override;
    BlobRead Read() const override;
    std::string Write(std::string_view text) override;
    std::string Remove() override;
    // Made empty the first time it is asked for, then the same one.
    MemoryBlobStorage* Sibling(std::string_view suffix) override;

    // What the item holds now, nothing when absent.
    const std::optional<std::string>& Text() const { return text_; }
    void SetText(std::optional<std::string> text) { text_ = std::move(text); }

    // Every write (and removal) fails with `error` until called again with "".
    void FailWritesWith(std::string error) { writeError_ = std::move(error); }
    // Writes of more than `bytes` bytes fail as a full browser storage does; nothing for no limit.
    void SetQuota(std::optional<std::size_t> bytes) { quota_ = bytes; }
    // Every read fails with `error` until called again with "".
    void FailReadsWith(std::string error) { readError_ = std::move(error); }

    // Writes asked for, whether they landed or not; and those that landed.
    int WriteAttempts() const { return writeAttempts_; }
    int WritesLanded() const { return writesLanded_; }

  private:
    std::string name_;
    std::optional<std::string> text_;
    std::string writeError_;
    std::string readError_;
    std::optional<std::size_t> quota_;
    int writeAttempts_ = 0;
    int writesLanded_ = 0;
    std::map<std::string, std::unique_ptr<MemoryBlobStorage>, std::less<>> siblings_;
};

}  // namespace tk
