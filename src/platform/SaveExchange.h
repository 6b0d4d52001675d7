#pragma once

#include <string>
#include <string_view>

#include "platform/PreferenceStore.h"

namespace tk {

// The whole store as one JSON object, key -> value: integers as numbers, texts as strings, keys
// sorted, two-space indents, a final newline. Bytes that are not UTF-8 come out as U+FFFD.
std::string ExportStoreJson(const PreferenceStore& store);

// Replaces the whole store with the object in `json`. Refuses, with a reason in `error` and the
// store left as it was, when the text is not JSON, not an object, or holds a value that is neither
// a text nor an integer that fits in 32 bits. Importing what ExportStoreJson wrote gives the same store.
bool ImportStoreJson(PreferenceStore& store, std::string_view json, std::string& error);

}  // namespace tk
