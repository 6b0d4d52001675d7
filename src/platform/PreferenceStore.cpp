#include "platform/PreferenceStore.h"

#include <utility>

namespace tk {

std::optional<PreferenceEntry> PreferenceStore::Find(const std::string& key) const {
    for (PreferenceEntry& entry : Entries()) {
        if (entry.key == key) return std::move(entry);
    }
    return std::nullopt;
}

StoreTransaction::StoreTransaction(PreferenceStore& store) : store_(store) {
    store_.BeginTransaction();
}

StoreTransaction::~StoreTransaction() {
    store_.CommitTransaction();
}

}  // namespace tk
