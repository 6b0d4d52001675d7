#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/BlobStorage.h"
#include "platform/JsonBlobPreferenceStoreText.h"
#include "platform/PreferenceStore.h"
#include "platform/PreferenceStoreFailureLog.h"

namespace tk {

// A store kept whole in memory and written whole, as one JSON object (key -> value, integers as
// numbers, texts as strings), into one text item: where there is no file system, as in a browser's
// localStorage. The blob is written at the outermost CommitTransaction, and at each write outside
// a transaction; a replacement of the item lands whole or not at all, so a save does too. Nothing
// is written when nothing changed since the last save that landed.
//
// A write the item refuses (its storage is full) leaves the previous blob as it was; WriteProblem()
// says why in one line, the game plays on with what it holds, and the next save that lands writes
// all of it and clears the problem.
//
// Nothing that was stored is written over unread. A blob that is not a store (not JSON, not an
// object, too large or too deep) is copied to `asideItem` before anything else is saved, and the
// store starts empty; when that item holds the copy of an earlier one, the copy goes to its first
// sibling ("-2", "-3", ...) that holds nothing. An entry whose value is neither a text nor an
// integer that fits in 64 bits is kept, as its JSON text, under "<key>.unreadable"
// ("<key>.unreadable-2" and on when that is taken), and the other entries load. A blob that could
// not be read at all is never saved over in this run. ReadProblem() tells each of these in one
// line, and the log says it once at start. Nor is an item that another copy of the game (another
// tab) wrote since this one read or wrote it: this one saves no more, and WriteProblem() says so.
class JsonBlobPreferenceStore : public PreferenceStore {
  public:
    // Reads `item` now. Both items must outlive the store.
    JsonBlobPreferenceStore(BlobStorage& item, BlobStorage& asideItem);
    ~JsonBlobPreferenceStore() override;  // saves what an open save or a failed one left unsaved

    JsonBlobPreferenceStore(const JsonBlobPreferenceStore&) = delete;
    JsonBlobPreferenceStore& operator=(const JsonBlobPreferenceStore&) = delete;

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

    std::optional<PreferenceEntry> Find(const std::string& key) const override;
    std::string WriteProblem() const override { return writeProblem_; }
    std::string ReadProblem() const override { return readProblem_; }
    // Another copy of the game saved into the item since this one read or wrote it: this one saves
    // no more in this run.
    bool ChangedElsewhere() const { return changedElsewhere_; }

  private:
    void Load();
    // Copies a blob that is not a store to an item of its own; empty, or why not.
    std::string KeepAside(const std::string& text);
    // The read problem of a blob that was not a store; `asideError` is why it is not kept aside yet.
    std::string DamagedBlobReport(const std::string& asideError) const;
    // Keeps each unreadable value under a key of its own, named in the read problem.
    void KeepUnreadable(const std::vector<std::pair<std::string, std::string>>& unreadable);
    std::string FreeUnreadableKey(const std::string& key) const;
    // After a change: saves now outside a save, or at its end inside one.
    void Changed();
    void Save();
    void SaveFailed(const std::string& what, const std::string& cause);

    // Copies of damaged blobs go to the aside item, then to its siblings "-2", "-3", ... up to this.
    static constexpr int kMaxAsideCopies = 20;

    BlobStorage& item_;
    BlobStorage& asideItem_;
    StoreValues values_;
    std::string readProblem_;
    std::string writeProblem_;
    std::optional<std::string> damagedText_;  // a blob that was not a store, until it is kept aside
    std::string damagedWhy_;                  // what was wrong with it
    std::string storedText_;                  // what the item holds, as far as this store knows
    std::optional<std::string> itemText_;     // the same as read or written, nothing when absent
    std::string keptIn_;                      // the item the damaged blob was copied to
    bool changedElsewhere_ = false;
    std::string itemReadError_;  // why the item could not be read at start: then it is never written
    bool unsaved_ = false;       // values_ may differ from what the item holds
    int depth_ = 0;
    PreferenceStoreFailureLog failures_;
};

}  // namespace tk
