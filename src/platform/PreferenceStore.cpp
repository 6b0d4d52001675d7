/*
 * Holds what stores share: a default lookup, typed reads over a map, and a scope guard for
 * transactions.
 */
#include "platform/PreferenceStore.h"

#include <limits>
#include <utility>

namespace tk {

std::optional<PreferenceEntry> PreferenceStore::Find(const std::string& key) const {
    // Builds a copy of the whole store for one key, so the cost grows with its size; moving from
    // that copy leaves the store untouched.
    for (PreferenceEntry& entry : Entries()) {
        if (entry.key == key) return std::move(entry);
    }
    return std::nullopt;
}

std::string StoredText(const PreferenceValues& values, const std::string& key) {
    const auto it = values.find(key);
    if (it == values.end()) return {};
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : std::string();
}

int StoredInt(const PreferenceValues& values, const std::string& key) {
    const auto it = values.find(key);
    if (it == values.end()) return 0;
    const auto* number = std::get_if<int64_t>(&it->second);
    // 2147483648 gives 0 here instead of being narrowed to a wrong number.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(*number);
}

StoreTransaction::StoreTransaction(PreferenceStore& store) : store_(store) {
    store_.BeginTransaction();
}

// Runs on early returns and exceptions as well, so each begin gets its commit.
StoreTransaction::~StoreTransaction() {
    store_.CommitTransaction();
}

}  // namespace tk
