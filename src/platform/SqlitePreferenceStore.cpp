#include "platform/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <limits>
#include <system_error>

#include "platform/BoundedInput.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "platform/SqlitePreferenceStoreSalvage.h"
#include "platform/SqliteStoreFiles.h"

namespace tk {

namespace {

// A prepared statement that is reset and unbound after every use, so the next caller finds it clean.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    // Both calls are needed: a reset ends the statement, so a SELECT stopped after its first row
    // no longer holds its read open, but it keeps the bound values, which the second call drops.
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    void BindText(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive this call.
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void BindInt(int index, int64_t value) { sqlite3_bind_int64(statement_, index, value); }
    int Step() { return sqlite3_step(statement_); }

    int64_t ColumnInt(int column) const { return sqlite3_column_int64(statement_, column); }
    bool ColumnIsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    std::string ColumnText(int column) const {
        // The text is fetched before its length, because fetching may convert the value and the
        // byte count has to describe the converted form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        // A NULL column gives a null pointer, which std::string must not be built from.
        if (!text) return {};
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
    }

  private:
    sqlite3_stmt* statement_;
};

// The -shm file beside the store could not be made or grown (a full disk, a file-size limit).
bool JournalIndexFindsNoRoom(int extendedRc) {
    return extendedRc == SQLITE_IOERR_SHMSIZE || extendedRc == SQLITE_IOERR_SHMMAP ||
           extendedRc == SQLITE_IOERR_SHMOPEN || extendedRc == SQLITE_FULL;
}

// A finished step is either a row or the end of the rows; any other code is an error.
bool IsReadError(int rc) {
    return rc != SQLITE_ROW && rc != SQLITE_DONE;
}

}  // namespace

// Owns the prepared statements. Finalizing a null pointer does nothing, so a set that was only
// partly prepared can be destroyed as well.
struct SqlitePreferenceStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* putInt = nullptr;
    sqlite3_stmt* putText = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* all = nullptr;

    ~Statements() {
        for (sqlite3_stmt* statement : {get, putInt, putText, has, remove, all}) sqlite3_finalize(statement);
    }
};

SqlitePreferenceStore::SqlitePreferenceStore(const std::filesystem::path& file)
    : SqlitePreferenceStore(file, true) {}

SqlitePreferenceStore::SqlitePreferenceStore(const std::filesystem::path& file, bool logOpenFailure)
    : file_(file) {
    if (OpenDatabase(file)) {
        CheckSoundness();
    } else {
        Close();
    }
    if (!logOpenFailure) return;
    if (!damageReport_.empty()) {
        Log::Write(damageReport_);
    } else if (!db_) {
        Log::Write(openError_);
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (sqlTransactionOpen_) {
        if (saveFailed_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            Exec("COMMIT", "commit the open save at shutdown");
        }
    }
    if (db_) {
        // Closing folds the journal into the file; done here so that a failure is told, not swallowed.
        // The saves stay safe in the journal either way, and the next start folds it in.
        const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
            failures_.Failed(
                fmt::format("preference store {}: cannot fold the journal into the file at shutdown",
                            OneLine(file_.string())),
                SqliteFailureCause(db_, rc, file_) + "; the saves are kept in the journal");
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
    }
    Close();
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file,
                                                                   std::string* error) {
    // The caller gets the reason and decides what to say; the store does not log it a second time.
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, false));
    if (store->IsOpen()) return store;
    // A caller that does not want the reason may pass null.
    if (error) *error = store->OpenError();
    return nullptr;
}

bool SqlitePreferenceStore::OpenDatabase(const std::filesystem::path& file) {
    const auto reason = [&](std::string_view why) {
        openError_ = fmt::format("cannot open the preference store {}: {}", OneLine(file.string()), why);
        return false;
    };
    damageFound_.clear();
    readFromFiles_ = false;
    hasTable_ = false;

    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return reason(fmt::format("cannot create its folder ({})", ec.message()));
    }
    // SQLite would make its journals beside whatever the name leads to: /dev/null-wal, say.
    if (const std::optional<std::string> what = NotARegularFile(file))
        return reason(fmt::format("it is {}, not a file; nothing was written to it", *what));
    if (std::optional<std::string> note = FinishCutShortSalvage(file)) salvageNote_ = std::move(*note);
    if (std::optional<std::string> damage = DamageBeforeOpening(file)) {
        // Not opened at all: SQLite would read it as an empty store and empty its journal.
        damageFound_ = std::move(*damage);
        readFromFiles_ = true;
        return true;
    }

    const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return reason(db_ ? SqliteFailureCause(db_, rc, file) : sqlite3_errstr(rc));
    if (journalIndexInMemory_) sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);

    // Another process (a second copy of the game) may hold the write lock for a moment.
    sqlite3_busy_timeout(db_, 2000);
    // Until the file is known to be sound, closing must not fold the journal into it: a damaged
    // store is set aside exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // What the file holds is read before anything is written to it. SQLite reads the header lazily:
    // this first statement is where "file is not a database" shows up.
    std::vector<std::string> objects;
    sqlite3_stmt* schema = nullptr;
    int schemaRc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_master", -1, &schema, nullptr);
    while (schemaRc == SQLITE_OK || schemaRc == SQLITE_ROW) {
        if ((schemaRc = sqlite3_step(schema)) != SQLITE_ROW) break;
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(schema, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(schema, 1));
        const std::string object = name ? name : "";
        if (type && std::string_view(type) == "table" && object == "prefs") hasTable_ = true;
        objects.push_back(object);
    }
    sqlite3_finalize(schema);
    if (schemaRc != SQLITE_DONE) {
        if ((schemaRc & 0xff) == SQLITE_NOTADB) {
            // Its first page does not read: the rest may, behind a first page made afresh.
            damageFound_ = fmt::format("its first page does not read: {}", sqlite3_errmsg(db_));
            readFromFiles_ = true;
            return true;
        }
        if ((schemaRc & 0xff) == SQLITE_CORRUPT) {
            damageFound_ = sqlite3_errmsg(db_);
            return true;
        }
        if (!journalIndexInMemory_ && JournalIndexFindsNoRoom(sqlite3_extended_errcode(db_))) {
            // A full disk leaves no room for the journal's index, which SQLite shares with other
            // processes in the -shm file beside the store. Kept in this process's memory instead
            // (SQLite does so for a connection that locks the store for itself), the store still
            // reads: a player can still export the save. It stays locked to this run.
            Log::Write(
                fmt::format("preference store {}: no room for its journal's index beside it ({}); "
                            "it is kept in memory, and the store locked to this run",
                            OneLine(file.string()), SqliteFailureCause(db_, schemaRc, file)));
            Close();
            journalIndexInMemory_ = true;
            return OpenDatabase(file);
        }
        return reason(SqliteFailureCause(db_, schemaRc, file));
    }
    if (!hasTable_ && !objects.empty()) {
        std::vector<std::string> named;
        for (std::size_t i = 0; i < objects.size() && i < 3; ++i)
            named.push_back(OneLine(ShortQuote(objects[i])));
        return reason(fmt::format(
            "it is a database of some other program (it holds {}{} and no saved game); it was left as it "
            "is: move it elsewhere, or give the game another folder with --data-dir",
            fmt::join(named, ", "), objects.size() > named.size() ? ", ..." : ""));
    }
    if (hasTable_) {
        sqlite3_stmt* columns = nullptr;
        const int layoutRc =
            sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, tvalue FROM prefs", -1, &columns, nullptr);
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_finalize(columns);
        if ((layoutRc & 0xff) == SQLITE_CORRUPT) {
            damageFound_ = message;
            return true;
        }
        // A prefs table of some other shape: not a store this game wrote.
        if (layoutRc != SQLITE_OK) return reason(fmt::format("unexpected table layout ({})", message));
    }
    return true;
}

bool SqlitePreferenceStore::PrepareForUse() {
    const auto reason = [&](std::string_view why) {
        openError_ = fmt::format("cannot open the preference store {}: {}", OneLine(file_.string()), why);
        return false;
    };
    const std::string setup =
        std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; ") + kStoreTableSql;
    if (const int setupRc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr);
        setupRc != SQLITE_OK) {
        if ((setupRc & 0xff) == SQLITE_CORRUPT) {
            damageFound_ = sqlite3_errmsg(db_);
            return true;
        }
        return reason(SqliteFailureCause(db_, setupRc, file_));
    }

    statements_ = std::make_unique<Statements>();
    const struct {
        sqlite3_stmt** slot;
        const char* sql;
    } prepared[] = {
        {&statements_->get, "SELECT kind, ivalue, tvalue FROM prefs WHERE key = ?1"},
        {&statements_->putInt,
         "INSERT OR REPLACE INTO prefs(key, kind, ivalue, tvalue) VALUES (?1, 0, ?2, NULL)"},
        {&statements_->putText,
         "INSERT OR REPLACE INTO prefs(key, kind, ivalue, tvalue) VALUES (?1, 1, NULL, ?2)"},
        {&statements_->has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&statements_->remove, "DELETE FROM prefs WHERE key = ?1"},
        {&statements_->all, "SELECT key, kind, ivalue, tvalue FROM prefs ORDER BY key"},
    };
    for (const auto& p : prepared) {
        if (const int prepareRc =
                sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.slot, nullptr);
            prepareRc != SQLITE_OK) {
            if ((prepareRc & 0xff) == SQLITE_CORRUPT) {
                damageFound_ = sqlite3_errmsg(db_);
                return true;
            }
            return reason(fmt::format("unexpected table layout ({})", sqlite3_errmsg(db_)));
        }
    }
    return true;
}

void SqlitePreferenceStore::Close() {
    // The statements have to go first: sqlite3_close refuses while one is not finalized, and the
    // connection would stay open.
    statements_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    sqlTransactionOpen_ = false;
}

bool SqlitePreferenceStore::Exec(const char* sql, const char* what) {
    if (!db_) return false;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    WriteFailed(what, rc);
    return false;
}

// Every write asks here first. Inside a save it also requires that the SQL transaction really
// began; otherwise each write would commit on its own and the save would no longer be all or
// nothing.
bool SqlitePreferenceStore::CanWrite(const char* what) {
    if (!ReadyToWrite(what)) return false;
    // A save that already lost a write is rolled back at its commit; the rest of it would be wasted.
    if (depth_ > 0 && saveFailed_) return false;
    if (depth_ > 0 && !sqlTransactionOpen_) {
        WriteFailed(what, SQLITE_MISUSE);
        return false;
    }
    return true;
}

// Reports success and leaves the SQLite code in rc for the caller's message. An existing key is
// replaced, so of two entries with the same key the later one stays.
bool SqlitePreferenceStore::WriteEntry(const PreferenceEntry& entry, int& rc) {
    if (const auto* number = std::get_if<int64_t>(&entry.value)) {
        StatementUse use(statements_->putInt);
        use.BindText(1, entry.key);
        use.BindInt(2, *number);
        rc = use.Step();
        return rc == SQLITE_DONE;
    }
    StatementUse use(statements_->putText);
    use.BindText(1, entry.key);
    use.BindText(2, std::get<std::string>(entry.value));
    rc = use.Step();
    return rc == SQLITE_DONE;
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (!CanWrite("save a text")) return;
    int rc = SQLITE_OK;
    WriteEntry({key, value}, rc);
    Write("save a text", rc);
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    if (!CanWrite("save an integer")) return;
    int rc = SQLITE_OK;
    WriteEntry({key, int64_t{value}}, rc);
    Write("save an integer", rc);
}

// An absent key, an integer entry and a failed read all give an empty text; HasKey and Find tell
// an absent key from an integer entry.
std::string SqlitePreferenceStore::GetString(const std::string& key) const {
    if (!db_) return {};
    StatementUse use(statements_->get);
    use.BindText(1, key);
    const int rc = use.Step();
    if (IsReadError(rc)) {
        KeyUnreadable(key, rc);
        return {};
    }
    if (rc != SQLITE_ROW || use.ColumnInt(0) != kStoreKindText) return {};
    return use.ColumnText(2);
}

int SqlitePreferenceStore::GetInt(const std::string& key) const {
    if (!db_) return 0;
    StatementUse use(statements_->get);
    use.BindText(1, key);
    const int rc = use.Step();
    if (IsReadError(rc)) {
        KeyUnreadable(key, rc);
        return 0;
    }
    if (rc != SQLITE_ROW || use.ColumnInt(0) != kStoreKindInteger) return 0;
    const int64_t value = use.ColumnInt(1);
    // Refused rather than cut down: with a 32-bit int, 4294967301 would otherwise come back as 5.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(value);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    if (!db_) return false;
    StatementUse use(statements_->has);
    use.BindText(1, key);
    const int rc = use.Step();
    if (IsReadError(rc)) {
        KeyUnreadable(key, rc);
    }
    return rc == SQLITE_ROW;
}

// Unlike GetString and GetInt, returns the entry whatever its kind, with integers at their full 64
// bits.
std::optional<PreferenceEntry> SqlitePreferenceStore::Find(const std::string& key) const {
    if (!db_) return std::nullopt;
    StatementUse use(statements_->get);
    use.BindText(1, key);
    const int rc = use.Step();
    if (IsReadError(rc)) {
        KeyUnreadable(key, rc);
        return std::nullopt;
    }
    if (rc != SQLITE_ROW) return std::nullopt;
    if (use.ColumnInt(0) == kStoreKindInteger) return PreferenceEntry{key, use.ColumnInt(1)};
    // A row of some other kind without a text shows its number as text: kind 7 with ivalue 42
    // becomes "42". With a text, that text is used below.
    if (use.ColumnInt(0) != kStoreKindText && use.ColumnIsNull(2)) {
        return PreferenceEntry{key, std::to_string(use.ColumnInt(1))};
    }
    return PreferenceEntry{key, use.ColumnText(2)};
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    if (!CanWrite("delete a key")) return;
    StatementUse use(statements_->remove);
    use.BindText(1, key);
    // Deleting a key that is not there also ends in SQLITE_DONE, so it does not count as a
    // failure.
    Write("delete a key", use.Step());
}

void SqlitePreferenceStore::DeleteAll() {
    if (!CanWrite("delete everything")) return;
    Write("delete everything", sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr));
}

std::vector<PreferenceEntry> SqlitePreferenceStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    if (!db_) return entries;
    StatementUse use(statements_->all);
    int rc = SQLITE_ROW;
    while ((rc = use.Step()) == SQLITE_ROW) {
        // The columns sit one further along than in GetString and Find, because this query selects
        // the key first.
        if (use.ColumnInt(1) == kStoreKindInteger) {
            entries.push_back({use.ColumnText(0), use.ColumnInt(2)});
        } else if (use.ColumnInt(1) != kStoreKindText && use.ColumnIsNull(3)) {
            entries.push_back({use.ColumnText(0), std::to_string(use.ColumnInt(2))});
        } else {
            entries.push_back({use.ColumnText(0), use.ColumnText(3)});
        }
    }
    // The loop also ends on an error, and then the entries read so far are still returned. Rows
    // come in key order, so naming the last key read tells which part is lacking.
    if (rc != SQLITE_DONE) {
        ReadFailed("read the whole store", rc);
        unreadableKeys_.push_back(
            entries.empty() ? std::string("(every entry)")
                            : fmt::format("(entries after \"{}\")", OneLine(ShortQuote(entries.back().key))));
    }
    return entries;
}

void SqlitePreferenceStore::ReplaceAll(const std::vector<PreferenceEntry>& entries) {
    if (!CanWrite("replace the store")) return;
    // A savepoint works both on its own and inside an open save, and undoes only its own part.
    int rc = sqlite3_exec(db_, "SAVEPOINT replace_all", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return WriteFailed("replace the store", rc);
    rc = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    bool ok = rc == SQLITE_OK;
    // Stops at the first entry that fails, leaving its code in rc for the report below.
    for (std::size_t i = 0; ok && i < entries.size(); ++i) ok = WriteEntry(entries[i], rc);
    if (ok) {
        rc = sqlite3_exec(db_, "RELEASE replace_all", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            // Inside an open save nothing is final yet, so success is left for CommitTransaction
            // to declare.
            if (depth_ == 0) WriteSucceeded();
            return;
        }
    }
    // Reported before the rollback, because the next call on the connection replaces SQLite's
    // error message. ROLLBACK TO undoes the changes but keeps the savepoint, so the RELEASE is
    // needed as well; outside a save, the transaction would otherwise stay open.
    WriteFailed("replace the store; it was left as it was", rc);
    sqlite3_exec(db_, "ROLLBACK TO replace_all; RELEASE replace_all", nullptr, nullptr, nullptr);
}

void SqlitePreferenceStore::BeginTransaction() {
    // Only the outermost call goes on; inner ones just raise the depth, and each needs its own
    // CommitTransaction.
    if (++depth_ > 1) return;
    saveFailed_ = false;
    if (!db_) return;
    if (needsCheckpoint_) RecoverAfterFailedSave();
    // IMMEDIATE takes the write lock now, so the commit cannot fail on a lock taken half-way.
    sqlTransactionOpen_ = Exec("BEGIN IMMEDIATE", "begin a save");
}

void SqlitePreferenceStore::CommitTransaction() {
    // A commit without a matching begin is ignored, which keeps depth_ from going below zero. With
    // two begins, the first commit takes depth_ from 2 to 1 and returns, and the second reaches 0
    // and ends the save.
    if (depth_ == 0) return;
    if (--depth_ > 0) return;
    if (!sqlTransactionOpen_) {
        // If BEGIN failed, Exec has already reported it; only a missing database still has to be
        // told here.
        if (!db_) WriteFailed("save", SQLITE_MISUSE);
        return;
    }
    // Cleared before the outcome is known, so that the destructor does not try to end the same
    // transaction again.
    sqlTransactionOpen_ = false;
    if (saveFailed_) {
        // Part of the save did not land: keep the previous one whole rather than a mix of both.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        WriteSucceeded();
        return;
    }
    // After some errors SQLite has already rolled back by itself and is in autocommit mode again;
    // after others, such as SQLITE_BUSY, the transaction is still open. The check below tells the
    // two apart.
    WriteFailed("commit a save", rc);
    // Leave no half-open transaction behind for the next write to fall into.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace tk
