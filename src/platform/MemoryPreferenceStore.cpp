#include "platform/MemoryPreferenceStore.h"

#include <limits>

namespace tk {

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

std::string MemoryPreferenceStore::GetString(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return {};
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : std::string();
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) {
    values_[key] = int64_t{value};
}

int MemoryPreferenceStore::GetInt(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const auto* number = std::get_if<int64_t>(&it->second);
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(*number);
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
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
}

void MemoryPreferenceStore::ReplaceAll(const std::vector<PreferenceEntry>& entries) {
    // Built aside and swapped in, so a failing allocation leaves the old contents.
    std::map<std::string, std::variant<int64_t, std::string>> fresh;
    for (const auto& entry : entries) fresh[entry.key] = entry.value;
    values_.swap(fresh);
}

void MemoryPreferenceStore::BeginTransaction() {
    ++depth_;
}

void MemoryPreferenceStore::CommitTransaction() {
    if (depth_ > 0) --depth_;
}

}  // namespace tk
