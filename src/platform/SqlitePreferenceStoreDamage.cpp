// How the store deals with a damaged file: found at open or by a read that fails later, it is set
// aside untouched and what still reads goes on in a fresh file.
#include <sqlite3.h>

#include <fmt/format.h>

#include "platform/BoundedInput.h"
#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/SqlitePreferenceStoreSalvage.h"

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
    std::string problem = damageReport_;  // set when the schema itself did not read
    damageReport_.clear();
    if (problem.empty()) {
        if (auto found = QuickCheckProblem(db_)) problem = *found;
    }
    if (problem.empty()) {
        // The check looks at the structure; reading every row is cheap at this size and finds the rest.
        // Through the key index, as the game reads, and so through every row as well.
        sqlite3_stmt* all = nullptr;
        int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, length(tvalue) FROM prefs ORDER BY key",
                                    -1, &all, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
            }
        }
        if (rc != SQLITE_DONE) problem = SqliteFailureCause(db_, rc, file_);
        sqlite3_finalize(all);
    }
    if (!problem.empty()) return SetDamagedStoreAside(problem);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void SqlitePreferenceStore::SetDamagedStoreAside(const std::string& why) {
    // Closing must not fold the journal into the damaged file: it goes aside exactly as it is.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const SalvagedRows salvaged = SalvageRows(db_);
    Close();

    std::string moveError;
    const std::optional<std::filesystem::path> copy = MoveDamagedFileAside(file_, moveError);
    if (!copy) {
        damageReport_ = fmt::format(
            "the saved game {} is damaged ({}) and could not be moved aside ({}); nothing will be saved "
            "over it: copy it somewhere safe, then start again or import an export with --import-save FILE",
            file_.string(), why, moveError);
        openError_ = damageReport_;
        return;
    }

    std::string lost;
    if (!salvaged.lostKeys.empty()) {
        lost = "; these entries could not be read: " + KeyList(salvaged.lostKeys);
    } else if (salvaged.somethingLost) {
        lost = "; some entries could not be read";
    }
    damageReport_ = fmt::format(
        "the saved game {} is damaged ({}); it was moved to {} and a fresh store holds the {} entries "
        "that could still be read{}; to go back to an exported save instead, run tollkeeper --import-save "
        "FILE",
        file_.string(), why, copy->string(), salvaged.entries.size(), lost);
    unreadableKeys_ = salvaged.lostKeys;
    damagedCopy_ = *copy;
    if (unreadableKeys_.empty() && salvaged.somethingLost)
        unreadableKeys_.push_back("(entries of unknown name)");

    const std::string report = damageReport_;
    damageReport_.clear();
    const bool opened = OpenDatabase(file_) && damageReport_.empty();
    damageReport_ = report;
    if (!opened) {
        Close();
        damageReport_ += fmt::format("; but the fresh store could not be made ({})", openError_);
        openError_ = damageReport_;
        return;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    ReplaceAll(salvaged.entries);
    if (!writeProblem_.empty())
        damageReport_ += fmt::format("; but they could not be saved ({})", writeProblem_);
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
