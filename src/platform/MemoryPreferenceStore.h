#pragma once

#include <map>

#include "platform/PreferenceStore.h"

namespace tk {

// A store that lives only as long as the object: what tests and throw-away games use.
// Transactions are counted but writes are visible (and "kept") at once.
class MemoryPreferenceStore : public PreferenceStore {
  public:
    void SetString(const std::string& key, const std::string& value) override;
    std::string GetString(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    int GetInt(const std::string& key) const override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    std::vector<PreferenceEntry> Entries() const override;
    void ReplaceAll(const std::vector<PreferenceEntry>& entries) override;

    void BeginTransaction() override;
    void CommitTransaction() override;

    // How many transactions are open, for tests of code that should save in one go.
    int TransactionDepth() const { return depth_; }

  private:
    PreferenceValues values_;
    int depth_ = 0;
};

}  // namespace tk
