#include "platform/JsonBlobPreferenceStore.h"

#include <fmt/format.h>

#include "platform/BoundedInput.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"

namespace tk {

namespace {

// Names for one line: each quoted short as JSON writes it (a key may hold a line break), and no
// more than a dozen of them.
std::string KeyList(const std::vector<std::string>& keys) {
    constexpr std::size_t kMaxNamed = 12;
    std::string list;
    for (std::size_t i = 0; i < keys.size() && i < kMaxNamed; ++i) {
        if (i > 0) list += ", ";
        list += record_json::QuoteText(ShortQuote(keys[i]));
    }
    // With 14 keys, twelve are named and " and 2 more" follows.
    if (keys.size() > kMaxNamed) list += fmt::format(" and {} more", keys.size() - kMaxNamed);
    return list;
}

}  // namespace

JsonBlobPreferenceStore::JsonBlobPreferenceStore(BlobStorage& item, BlobStorage& asideItem)
    : item_(item), asideItem_(asideItem) {
    Load();
    if (!readProblem_.empty()) Log::Write(readProblem_);
}

JsonBlobPreferenceStore::~JsonBlobPreferenceStore() {
    // The last try for changes held back by a failed save or by a transaction still open.
    if (unsaved_) Save();
}

void JsonBlobPreferenceStore::Load() {
    BlobRead read = item_.Read();
    if (!read.error.empty()) {
        itemReadError_ = read.error;
        readProblem_ = fmt::format(
            "could not read the saved game in {}, so the game starts afresh and saves nothing over it in "
            "this run: {}",
            item_.Describe(), read.error);
        return;
    }
    storedText_ = StoreBlobText({});  // an absent item is an empty store: no need to write one
    itemText_ = read.text;
    if (!read.text) return;
    storedText_ = std::move(*read.text);

    StoreBlobRead blob = ReadStoreBlob(storedText_);
    if (!blob.ok) {
        // Kept aside now, while nothing has been written over it; a failure is tried again before
        // every save, and no save lands until it works.
        damagedText_ = storedText_;
        damagedWhy_ = blob.problem;
        const std::string error = KeepAside(*damagedText_);
        if (error.empty()) damagedText_.reset();
        readProblem_ = DamagedBlobReport(error);
        return;
    }
    values_ = std::move(blob.values);
    KeepUnreadable(blob.unreadable);
}

std::string JsonBlobPreferenceStore::KeepAside(const std::string& text) {
    // An earlier damaged save keeps its own copy: this one goes to the first item of the row that
    // holds nothing yet, or holds this very text already (the same damage found again).
    BlobStorage* free = nullptr;
    for (int n = 1; n <= kMaxAsideCopies && !free; ++n) {
        BlobStorage* candidate = n == 1 ? &asideItem_ : asideItem_.Sibling(fmt::format("-{}", n));
        if (!candidate) break;
        const BlobRead held = candidate->Read();
        if (held.error.empty() && (!held.text || *held.text == text)) free = candidate;
    }
    if (!free) return fmt::format("it and the {} items after it hold earlier copies", kMaxAsideCopies - 1);
    if (std::string error = free->Write(text); !error.empty()) return error;
    keptIn_ = free->Describe();
    return {};
}

std::string JsonBlobPreferenceStore::DamagedBlobReport(const std::string& asideError) const {
    if (asideError.empty()) {
        return fmt::format(
            "could not read the saved game in {}: it {}; it was kept in {} and the game "
            "starts afresh",
            item_.Describe(), damagedWhy_, keptIn_);
    }
    return fmt::format(
        "could not read the saved game in {}: it {}; it could not be kept in {} ({}), so "
        "nothing is saved over it until it is; the game starts afresh",
        item_.Describe(), damagedWhy_, asideItem_.Describe(), asideError);
}

void JsonBlobPreferenceStore::KeepUnreadable(
    const std::vector<std::pair<std::string, std::string>>& unreadable) {
    if (unreadable.empty()) return;
    std::vector<std::string> keys;
    std::vector<std::string> kept;
    for (const auto& [key, json] : unreadable) {
        // Each backup is stored before the next name is looked for, so two backups cannot end up
        // under one key.
        const std::string backup = FreeUnreadableKey(key);
        values_.emplace(backup, json);
        keys.push_back(key);
        kept.push_back(backup);
    }
    // The originals stay in the item until the next save, which carries their copies with it.
    readProblem_ = fmt::format(
        "could not read {} in {} (neither a text nor an integer that fits in 64 bits); {} kept as text "
        "under {}",
        KeyList(keys), item_.Describe(), keys.size() == 1 ? "its value is" : "their values are",
        KeyList(kept));
}

std::string JsonBlobPreferenceStore::FreeUnreadableKey(const std::string& key) const {
    std::string candidate = key + ".unreadable";
    // If "gold.unreadable" and "gold.unreadable-2" are taken, "gold" gets "gold.unreadable-3".
    for (int n = 2; values_.count(candidate) != 0; ++n) candidate = fmt::format("{}.unreadable-{}", key, n);
    return candidate;
}

void JsonBlobPreferenceStore::SetString(const std::string& key, const std::string& value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // An integer entry gives null here and so counts as different: setting the text "5" over
        // the number 5 is a change, and the entry becomes text.
        const auto* text = std::get_if<std::string>(&it->second);
        if (text && *text == value) return;
        it->second = value;
    } else {
        values_.emplace(key, value);
    }
    Changed();
}

void JsonBlobPreferenceStore::SetInt(const std::string& key, int value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // Stored integers have 64 bits and are compared whole, so a loaded 4294967297 is not
        // mistaken for 1.
        const auto* number = std::get_if<int64_t>(&it->second);
        if (number && *number == value) return;
        it->second = int64_t{value};
    } else {
        values_.emplace(key, int64_t{value});
    }
    Changed();
}

std::string JsonBlobPreferenceStore::GetString(const std::string& key) const {
    return StoredText(values_, key);
}

int JsonBlobPreferenceStore::GetInt(const std::string& key) const {
    return StoredInt(values_, key);
}

bool JsonBlobPreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

std::optional<PreferenceEntry> JsonBlobPreferenceStore::Find(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return PreferenceEntry{it->first, it->second};
}

void JsonBlobPreferenceStore::DeleteKey(const std::string& key) {
    // Deleting a key that is not there changes nothing and causes no save.
    if (values_.erase(key) != 0) Changed();
}

void JsonBlobPreferenceStore::DeleteAll() {
    // Always a change: a wipe also clears what the item holds that did not load.
    values_.clear();
    Changed();
}

std::vector<PreferenceEntry> JsonBlobPreferenceStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
}

void JsonBlobPreferenceStore::ReplaceAll(const std::vector<PreferenceEntry>& entries) {
    // Built aside and swapped in, so a failing allocation leaves the old contents.
    StoreValues fresh;
    // If a key is listed twice, the later entry wins.
    for (const auto& entry : entries) fresh[entry.key] = entry.value;
    values_.swap(fresh);
    Changed();
}

void JsonBlobPreferenceStore::BeginTransaction() {
    // Transactions nest: only the commit that brings the depth back to zero saves.
    ++depth_;
}

void JsonBlobPreferenceStore::CommitTransaction() {
    // A commit without a matching begin is ignored, so the depth stays at zero and later changes
    // still save at once.
    if (depth_ == 0) return;
    if (--depth_ > 0) return;
    if (unsaved_) Save();
}

void JsonBlobPreferenceStore::Changed() {
    // Set before saving, because only a Save that succeeds clears it.
    unsaved_ = true;
    if (depth_ == 0) Save();
}

void JsonBlobPreferenceStore::Save() {
    if (!itemReadError_.empty()) {
        return SaveFailed(
            "save", "nothing is saved over a saved game that could not be read at start: " + itemReadError_);
    }
    if (damagedText_) {
        if (const std::string error = KeepAside(*damagedText_); !error.empty()) {
            return SaveFailed(fmt::format("save: the damaged saved game it held could not be kept in {}",
                                          asideItem_.Describe()),
                              error);
        }
        damagedText_.reset();
        readProblem_ = DamagedBlobReport({});
    }
    std::string text = StoreBlobText(values_);
    if (text != storedText_) {
        // Another copy of the game (a second tab) that saved since this one read or wrote the item
        // would lose what was played there: this one saves no more.
        if (!changedElsewhere_) {
            const BlobRead now = item_.Read();
            changedElsewhere_ = now.error.empty() && now.text != itemText_;
        }
        if (changedElsewhere_) {
            return SaveFailed("save",
                              "the saved game was changed elsewhere (the game is open in another tab or "
                              "window); nothing is saved over it");
        }
        if (const std::string error = item_.Write(text); !error.empty()) return SaveFailed("save", error);
        itemText_ = text;
        storedText_ = std::move(text);
    }
    unsaved_ = false;
    writeProblem_.clear();
    failures_.Succeeded();
}

void JsonBlobPreferenceStore::SaveFailed(const std::string& what, const std::string& cause) {
    // unsaved_ stays set: the next commit tries again, with everything written since.
    writeProblem_ = fmt::format("cannot {}: {}", what, cause);
    failures_.Failed(fmt::format("preference store {}: cannot {}", item_.Describe(), what), cause);
}

}  // namespace tk
