// How the store deals with a damaged file: found at open or by a read that fails later, it is kept
// aside untouched and what still reads goes on in a fresh file that takes its place.
#include <sqlite3.h>

#include <fmt/format.h>

#include "platform/BoundedInput.h"
#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/SqlitePreferenceStoreSalvage.h"
#include "platform/SqliteStoreFiles.h"

namespace tk {

namespace {

// Names for one line: each quoted short, and no more than a dozen of them.
std::string KeyList(const std::vector<std::string>& keys) {
    constexpr std::size_t kMaxNamed = 12;
    std::string list;
    for (std::size_t i = 0; i < keys.size() && i < kMaxNamed; ++i) {
        if (i > 0) list += ", ";
        list += OneLine(ShortQuote(keys[i]));
    }
    if (keys.size() > kMaxNamed) list += fmt::format(" and {} more", keys.size() - kMaxNamed);
    return list;
}

}  // namespace

void SqlitePreferenceStore::CheckSoundness() {
    std::string problem = damageFound_;  // set when the open itself found damage
    damageFound_.clear();
    if (problem.empty() && hasTable_) {
        if (auto found = QuickCheckProblem(db_)) problem = *found;
    }
    if (problem.empty() && hasTable_) {
        // The check looks at the structure; reading every row is cheap at this size and finds the rest.
        // Through the key index, as the game reads, and so through every row as well; then the table
        // on its own, since the check does not hold the index and the table against each other.
        int64_t throughIndex = 0;
        int64_t inTable = -1;
        sqlite3_stmt* all = nullptr;
        int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, length(tvalue) FROM prefs ORDER BY key",
                                    -1, &all, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(all)) == SQLITE_ROW) ++throughIndex;
        }
        sqlite3_finalize(all);
        if (rc == SQLITE_DONE) {
            sqlite3_stmt* count = nullptr;
            rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM prefs NOT INDEXED", -1, &count, nullptr);
            if (rc == SQLITE_OK && (rc = sqlite3_step(count)) == SQLITE_ROW) {
                inTable = sqlite3_column_int64(count, 0);
                rc = SQLITE_DONE;
            }
            sqlite3_finalize(count);
        }
        if (rc != SQLITE_DONE) {
            problem = SqliteFailureCause(db_, rc, file_);
        } else if (inTable != throughIndex) {
            problem =
                fmt::format("its key index names {} entries, its table holds {}", throughIndex, inTable);
        }
    }
    if (problem.empty() && !PrepareForUse()) {
        Close();
        return;
    }
    if (problem.empty()) problem = damageFound_;  // found while making it ready
    damageFound_.clear();
    if (!problem.empty()) return SetDamagedStoreAside(problem);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    MarkRowsWithoutValue();
    if (!salvageNote_.empty())
        damageReport_ = damageReport_.empty() ? salvageNote_ : salvageNote_ + "; and " + damageReport_;
}

void SqlitePreferenceStore::MarkRowsWithoutValue() {
    // The game never writes a NULL: such a row reads as an empty text or a 0, which would load as a
    // fresh record without a word. Each is said, and marked beside it, as the browser's store does.
    std::vector<std::string> keys;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT key FROM prefs WHERE (kind = 1 AND tvalue IS NULL) OR "
                           "(kind <> 1 AND ivalue IS NULL AND tvalue IS NULL) ORDER BY key",
                           -1, &query, nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
            keys.emplace_back(key ? key : "");
        }
    }
    sqlite3_finalize(query);
    if (keys.empty()) return;
    std::vector<std::string> marks;
    for (const std::string& key : keys) {
        // An empty mark is this one's, left by an earlier start that did not save over the row.
        std::string mark = key + ".unreadable";
        for (int n = 2; HasKey(mark) && !GetString(mark).empty(); ++n)
            mark = fmt::format("{}.unreadable-{}", key, n);
        if (!HasKey(mark)) SetString(mark, "");
        marks.push_back(std::move(mark));
    }
    damageReport_ = fmt::format(
        "the saved game {} holds {} without a value ({}): {} as empty, and each is marked under {}",
        OneLine(file_.string()), keys.size() == 1 ? "an entry" : "entries", KeyList(keys),
        keys.size() == 1 ? "it loads" : "they load", KeyList(marks));
}

void SqlitePreferenceStore::SetDamagedStoreAside(const std::string& why) {
    SalvagedRows salvaged;
    bool fromFiles = readFromFiles_;
    if (db_) {
        // Closing must not fold the journal into the damaged file: it goes aside exactly as it is.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (!fromFiles) salvaged = SalvageRows(db_);
    }
    Close();
    fromFiles = fromFiles || salvaged.layoutUnreadable;

    std::string copyError;
    const std::optional<DamagedCopy> copy = KeepDamagedCopy(file_, copyError);
    if (!copy) {
        damageReport_ = fmt::format(
            "the saved game {} is damaged ({}) and could not be moved aside ({}); nothing will be saved "
            "over it: copy it somewhere safe, then start again or import an export with --import-save FILE",
            OneLine(file_.string()), why, copyError);
        openError_ = damageReport_;
        return;
    }
    if (fromFiles) {
        SalvagedRows read =
            SalvageFromFiles(copy->path, file_.string() + ".salvage-read", salvaged.layoutUnreadable);
        if (read.entries.size() >= salvaged.entries.size()) salvaged = std::move(read);
    }

    std::string lost;
    if (!salvaged.lostKeys.empty()) {
        lost = "; these entries could not be read: " + KeyList(salvaged.lostKeys);
    } else if (salvaged.somethingLost) {
        lost = "; some entries could not be read";
    }
    const std::string again =
        copy->madeEarlier ? " (an earlier start was stopped before it had finished salvaging it)" : "";
    damageReport_ = fmt::format(
        "the saved game {} is damaged ({}){}; it was moved to {} and a fresh store holds the {} entries "
        "that could still be read{}; to go back to an exported save instead, run tollkeeper --import-save "
        "FILE",
        OneLine(file_.string()), why, again, OneLine(copy->path.string()), salvaged.entries.size(), lost);
    unreadableKeys_ = salvaged.lostKeys;
    damagedCopy_ = copy->path;
    if (unreadableKeys_.empty() && salvaged.somethingLost)
        unreadableKeys_.push_back("(entries of unknown name)");

    std::string replaceError;
    if (!ReplaceWithSalvagedStore(file_, salvaged.entries, replaceError)) {
        damageReport_ = fmt::format(
            "the saved game {} is damaged ({}); a copy of it is kept at {}, but a fresh store of the {} "
            "entries that still read could not be made ({}); nothing will be saved over it: make room, then "
            "start again or import an export with --import-save FILE",
            OneLine(file_.string()), why, OneLine(copy->path.string()), salvaged.entries.size(),
            replaceError);
        openError_ = damageReport_;
        return;
    }
    const bool opened =
        OpenDatabase(file_) && damageFound_.empty() && PrepareForUse() && damageFound_.empty();
    damageFound_.clear();
    if (!opened) {
        Close();
        damageReport_ += fmt::format("; but the fresh store could not be opened ({})", openError_);
        openError_ = damageReport_;
        return;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

bool SqlitePreferenceStore::ReadyToWrite(const char* what) {
    if (!db_) {
        WriteFailed(what, SQLITE_MISUSE);
        return false;
    }
    if (readFailure_.empty()) return true;
    // A read failed since the last write: what the game holds may be defaults standing in for what
    // could not be read, and writing them would bury the real save. Set the file aside first.
    if (depth_ > 0 || sqlTransactionOpen_) {
        if (sqlTransactionOpen_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlTransactionOpen_ = false;
    }
    const std::string why = readFailure_;
    readFailure_.clear();
    SetDamagedStoreAside(why);
    Log::Write(damageReport_);
    if (!db_) {
        WriteFailed(what, SQLITE_MISUSE);
        return false;
    }
    if (depth_ > 0) {
        // The writes of this save made before the damage showed were undone with it: the rest of
        // the save is dropped too, so that no half of it lands. The next save is whole again.
        sqlTransactionOpen_ = Exec("BEGIN IMMEDIATE", "begin a save");
        saveFailed_ = true;
        writeProblem_ = "cannot save: the store was found damaged during this save and was set aside";
        return false;
    }
    return true;
}

std::string SqlitePreferenceStore::ReadProblem() const {
    if (unreadableKeys_.empty() && readFailure_.empty()) return {};
    const std::string keys = KeyList(unreadableKeys_);
    if (!damagedCopy_.empty()) {
        return fmt::format("could not read {}; the damaged original is kept at {}", keys,
                           damagedCopy_.string());
    }
    return fmt::format("could not read {}: {}", keys.empty() ? std::string("the store") : keys, readFailure_);
}

}  // namespace tk
