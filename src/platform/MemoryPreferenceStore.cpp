/*
 * Keeps the whole store in one sorted map that each write changes directly. Transactions only move
 * a counter, so a commit has nothing to write and nothing can be rolled back.
 */
#include "platform/MemoryPreferenceStore.h"

namespace tk {

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    // Assigning replaces the kind too, so a key that held an integer now holds a text.
    values_[key] = value;
}

std::string MemoryPreferenceStore::GetString(const std::string& key) const {
    return StoredText(values_, key);
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) {
    values_[key] = int64_t{value};
}

int MemoryPreferenceStore::GetInt(const std::string& key) const {
    return StoredInt(values_, key);
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void MemoryPreferenceStore::DeleteKey(const std::string& key) {
    values_.erase(key);
}

void MemoryPreferenceStore::DeleteAll() {
    values_.clear();
}

std::vector<PreferenceEntry> MemoryPreferenceStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(values_.size());
    // Walking the map yields the byte order that callers of Entries() are promised.
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
}

void MemoryPreferenceStore::ReplaceAll(const std::vector<PreferenceEntry>& entries) {
    // Built aside and swapped in, so a failing allocation leaves the old contents.
    std::map<std::string, std::variant<int64_t, std::string>> fresh;
    for (const auto& entry : entries) fresh[entry.key] = entry.value;
    // The swap cannot fail halfway; the old entries are freed with `fresh` on return.
    values_.swap(fresh);
}

void MemoryPreferenceStore::BeginTransaction() {
    ++depth_;
}

void MemoryPreferenceStore::CommitTransaction() {
    // An unmatched commit leaves the depth at 0, so the next begin still counts as 1.
    if (depth_ > 0) --depth_;
}

}  // namespace tk
