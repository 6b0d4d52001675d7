// How the store tells and recovers from failed reads and writes: a full disk, a read-only file, an
// I/O error. Each is said once and then counted, and remembered for WriteProblem until a save lands.
#include <sqlite3.h>

#include <fmt/format.h>

#include "platform/BoundedInput.h"
#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/SqlitePreferenceStoreSalvage.h"

namespace tk {

void SqlitePreferenceStore::WriteFailed(const char* what, int rc) {
    const std::string cause = db_ ? SqliteFailureCause(db_, rc, file_) : std::string("the store is not open");
    writeProblem_ = fmt::format("cannot {}: {}", what, cause);
    if (depth_ > 0) saveFailed_ = true;
    needsCheckpoint_ = db_ != nullptr;
    if (!db_) {
        // Said once: a store that never opened would otherwise repeat itself at every save.
        if (reportedClosed_) return;
        reportedClosed_ = true;
        Log::Write(fmt::format("preference store {}: cannot {}: {}", OneLine(file_.string()), what, cause));
        return;
    }
    failures_.Failed(fmt::format("preference store {}: cannot {}", OneLine(file_.string()), what), cause);
}

void SqlitePreferenceStore::WriteSucceeded() {
    writeProblem_.clear();
    failures_.Succeeded();
}

bool SqlitePreferenceStore::Write(const char* what, int rc) {
    if (rc == SQLITE_DONE || rc == SQLITE_OK) {
        if (depth_ == 0) WriteSucceeded();
        return true;
    }
    WriteFailed(what, rc);
    return false;
}

void SqlitePreferenceStore::KeyUnreadable(const std::string& key, int rc) const {
    ReadFailed(fmt::format("read \"{}\"", OneLine(ShortQuote(key))), rc);
    unreadableKeys_.push_back(key);
}

void SqlitePreferenceStore::ReadFailed(const std::string& what, int rc) const {
    const std::string cause = SqliteFailureCause(db_, rc, file_);
    if (readFailure_.empty()) readFailure_ = fmt::format("cannot {}: {}", what, cause);
    failures_.Failed(fmt::format("preference store {}: cannot read", OneLine(file_.string())), cause);
}

void SqlitePreferenceStore::RecoverAfterFailedSave() {
    // A failed commit may leave SQLite's transaction open, and a full disk leaves the journal as big as
    // it grew: roll back, then fold the journal into the file and shrink it, so the next save starts clean.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK) {
        needsCheckpoint_ = false;
    }
}

}  // namespace tk
