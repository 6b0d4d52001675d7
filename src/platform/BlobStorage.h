#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tk {

// What reading the item gave: its text, nothing when there is none, or why it could not be read.
struct BlobRead {
    std::optional<std::string> text;
    std::string error;  // non-empty when the storage could not be asked at all; `text` is then empty
};

// One named text item of some outside storage (a browser's localStorage, say): read whole, replaced
// whole, removed. A replacement either lands whole or leaves the previous text as it was.
class BlobStorage {
  public:
    virtual ~BlobStorage() = default;

    // How the item is named in messages: `localStorage item "tollkeeper"`.
    virtual std::string Describe() const = 0;
    virtual BlobRead Read() const = 0;
    // Replaces the item's text. Empty on success, else why not ("the browser's storage for this
    // page is full"), in which case the previous text is still there.
    virtual std::string Write(std::string_view text) = 0;
    // Removes the item; empty on success (and when there was none), else why not.
    virtual std::string Remove() = 0;
    // Another item of the same storage, named as this one with `suffix` after it; it lives as long
    // as this one. Nothing when the storage has no other items.
    virtual BlobStorage* Sibling(std::string_view /*suffix*/) { return nullptr; }
};

}  // namespace tk
