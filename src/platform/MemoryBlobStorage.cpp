/*
 * Keeps the item as an optional string, so absent and empty stay distinct; an injected error is
 * returned before the text is touched, leaving it as it was.
 */
#include "platform/MemoryBlobStorage.h"

#include <fmt/format.h>

namespace tk {

MemoryBlobStorage::MemoryBlobStorage(std::string name, std::optional<std::string> text)
    : name_(std::move(name)), text_(std::move(text)) {}

std::string MemoryBlobStorage::Describe() const {
    return fmt::format("memory item \"{}\"", name_);
}

BlobRead MemoryBlobStorage::Read() const {
    if (!readError_.empty()) return {std::nullopt, readError_};
    return {text_, {}};
}

std::string MemoryBlobStorage::Write(std::string_view text) {
    ++writeAttempts_;
    if (!writeError_.empty()) return writeError_;
    // The new text replaces the old, so only its own size counts: with a quota of 5, five bytes
    // fit and six fail.
    if (quota_ && text.size() > *quota_) {
        return fmt::format("the storage is full ({} bytes asked for, {} allowed)", text.size(), *quota_);
    }
    text_ = std::string(text);
    ++writesLanded_;
    return {};
}

MemoryBlobStorage* MemoryBlobStorage::Sibling(std::string_view suffix) {
    auto& sibling = siblings_[std::string(suffix)];
    // A new sibling starts without this one's quota or injected errors.
    if (!sibling) sibling = std::make_unique<MemoryBlobStorage>(name_ + std::string(suffix));
    return sibling.get();
}

std::string MemoryBlobStorage::Remove() {
    ++writeAttempts_;
    if (!writeError_.empty()) return writeError_;
    // Removing an absent item also succeeds and counts as landed.
    text_.reset();
    ++writesLanded_;
    return {};
}

}  // namespace tk
