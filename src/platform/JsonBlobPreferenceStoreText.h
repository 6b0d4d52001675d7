#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/PreferenceStore.h"

namespace tk {

// The values of a whole store, sorted by key in byte order.
using StoreValues = PreferenceValues;

struct StoreBlobRead {
    bool ok = false;      // false: the text is not a store at all, and `problem` says why
    std::string problem;  // "is not valid JSON (at byte 12)", without the item's name
    StoreValues values;   // every entry that read
    // Entries whose value is neither a text nor an integer that fits in 64 bits: the key and the
    // value's JSON text, so that it can be kept as it was.
    std::vector<std::pair<std::string, std::string>> unreadable;
};

// Reads the text of a stored blob: one JSON object, key -> value, texts as strings, integers as
// numbers. Bounded as a save file is (size and nesting), so a huge or hostile text is refused
// before it is parsed.
StoreBlobRead ReadStoreBlob(std::string_view text);

// The text of a blob holding `values`: one line, keys in byte order. Bytes that are not UTF-8
// come out as U+FFFD (the texts the game writes are plain ASCII).
std::string StoreBlobText(const StoreValues& values);

}  // namespace tk
