#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tk {

// One stored value. Integers are kept wide so that a whole store (an exported save, say) can be
// carried around without narrowing; the game itself only writes 32-bit ones.
struct PreferenceEntry {
    std::string key;
    std::variant<int64_t, std::string> value;

    bool operator==(const PreferenceEntry&) const = default;
};

// The persistent key-value store the game saves into. Every key holds one text or one integer;
// writing a key again replaces both its value and its kind (last write wins).
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // "" when the key is absent or holds an integer.
    virtual std::string GetString(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    // 0 when the key is absent, holds a text, or holds an integer that does not fit in an int.
    virtual int GetInt(const std::string& key) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // The whole store, sorted by key (byte order).
    virtual std::vector<PreferenceEntry> Entries() const = 0;
    // Replaces the whole store with these entries, all or nothing. A key given twice keeps the later value.
    virtual void ReplaceAll(const std::vector<PreferenceEntry>& entries) = 0;

    // Groups the writes of one save so that they land together or not at all. Calls nest: only the
    // outermost CommitTransaction commits. A commit without a matching begin is ignored.
    virtual void BeginTransaction() = 0;
    virtual void CommitTransaction() = 0;

    // The entry under `key` whatever its kind, or nothing when there is none.
    virtual std::optional<PreferenceEntry> Find(const std::string& key) const;

    // Why the latest save (or the latest write outside one) did not land, in one line; empty when
    // it did. A store held in memory never fails.
    virtual std::string WriteProblem() const { return {}; }
    // Which entries could not be read since the store was opened, and where the damaged original
    // was put, in one line; empty when every read succeeded.
    virtual std::string ReadProblem() const { return {}; }
};

// A whole store held as a map, as the stores kept in memory hold it, and their GetString and GetInt
// over it: "" or 0 for an absent key, one of the other kind, or an integer that does not fit an int.
using PreferenceValues = std::map<std::string, std::variant<int64_t, std::string>>;
std::string StoredText(const PreferenceValues& values, const std::string& key);
int StoredInt(const PreferenceValues& values, const std::string& key);

// Begins a transaction on construction and commits it when the scope ends.
class StoreTransaction {
  public:
    explicit StoreTransaction(PreferenceStore& store);
    ~StoreTransaction();

    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

  private:
    PreferenceStore& store_;
};

}  // namespace tk
