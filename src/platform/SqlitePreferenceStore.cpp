#include "platform/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <limits>
#include <system_error>

#include "platform/Log.h"

namespace tk {

namespace {

constexpr int kKindInteger = 0;
constexpr int kKindText = 1;

// A prepared statement that is reset and unbound after every use, so the next caller finds it clean.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    void BindText(int index, const std::string& text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void BindInt(int index, int64_t value) { sqlite3_bind_int64(statement_, index, value); }
    int Step() { return sqlite3_step(statement_); }

    int64_t ColumnInt(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string ColumnText(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        if (!text) return {};
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
    }

  private:
    sqlite3_stmt* statement_;
};

}  // namespace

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
    if (!OpenDatabase(file)) {
        Close();
        if (logOpenFailure) Log::Write(openError_);
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (sqlTransactionOpen_) Exec("COMMIT", "commit the open save at shutdown");
    Close();
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file,
                                                                   std::string* error) {
    // The caller gets the reason and decides what to say; the store does not log it a second time.
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, false));
    if (store->IsOpen()) return store;
    if (error) *error = store->OpenError();
    return nullptr;
}

bool SqlitePreferenceStore::OpenDatabase(const std::filesystem::path& file) {
    const auto reason = [&](std::string_view why) {
        openError_ = fmt::format("cannot open the preference store {}: {}", file.string(), why);
        return false;
    };

    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return reason(fmt::format("cannot create its folder ({})", ec.message()));
    }
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return reason("it is a folder");

    const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return reason(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));

    // Another process (a second copy of the game) may hold the write lock for a moment.
    sqlite3_busy_timeout(db_, 2000);

    // SQLite reads the header lazily: the first statement is where "file is not a database" shows up.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs("
        "key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, tvalue TEXT);";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return reason(sqlite3_errmsg(db_));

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
        if (sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.slot, nullptr) != SQLITE_OK) {
            // A prefs table of some other shape: not a store this game wrote.
            return reason(fmt::format("unexpected table layout ({})", sqlite3_errmsg(db_)));
        }
    }
    return true;
}

void SqlitePreferenceStore::Close() {
    statements_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    sqlTransactionOpen_ = false;
}

void SqlitePreferenceStore::Fail(const char* what) const {
    if (!db_) {
        // Said once: a store that never opened would otherwise repeat itself at every save.
        if (reportedClosed_) return;
        reportedClosed_ = true;
    }
    Log::Write(fmt::format("preference store {}: cannot {}: {}", file_.string(), what,
                           db_ ? sqlite3_errmsg(db_) : "the store is not open"));
}

bool SqlitePreferenceStore::Exec(const char* sql, const char* what) {
    if (!db_) return false;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Fail(what);
    return false;
}

bool SqlitePreferenceStore::WriteEntry(const PreferenceEntry& entry) {
    if (const auto* number = std::get_if<int64_t>(&entry.value)) {
        StatementUse use(statements_->putInt);
        use.BindText(1, entry.key);
        use.BindInt(2, *number);
        return use.Step() == SQLITE_DONE;
    }
    StatementUse use(statements_->putText);
    use.BindText(1, entry.key);
    use.BindText(2, std::get<std::string>(entry.value));
    return use.Step() == SQLITE_DONE;
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (!db_) return Fail("save a text");
    if (!WriteEntry({key, value})) Fail("save a text");
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    if (!db_) return Fail("save an integer");
    if (!WriteEntry({key, int64_t{value}})) Fail("save an integer");
}

std::string SqlitePreferenceStore::GetString(const std::string& key) const {
    if (!db_) return {};
    StatementUse use(statements_->get);
    use.BindText(1, key);
    if (use.Step() != SQLITE_ROW || use.ColumnInt(0) != kKindText) return {};
    return use.ColumnText(2);
}

int SqlitePreferenceStore::GetInt(const std::string& key) const {
    if (!db_) return 0;
    StatementUse use(statements_->get);
    use.BindText(1, key);
    if (use.Step() != SQLITE_ROW || use.ColumnInt(0) != kKindInteger) return 0;
    const int64_t value = use.ColumnInt(1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(value);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    if (!db_) return false;
    StatementUse use(statements_->has);
    use.BindText(1, key);
    return use.Step() == SQLITE_ROW;
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    if (!db_) return Fail("delete a key");
    StatementUse use(statements_->remove);
    use.BindText(1, key);
    if (use.Step() != SQLITE_DONE) Fail("delete a key");
}

void SqlitePreferenceStore::DeleteAll() {
    if (!db_) return Fail("delete everything");
    Exec("DELETE FROM prefs", "delete everything");
}

std::vector<PreferenceEntry> SqlitePreferenceStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    if (!db_) return entries;
    StatementUse use(statements_->all);
    while (use.Step() == SQLITE_ROW) {
        if (use.ColumnInt(1) == kKindInteger) {
            entries.push_back({use.ColumnText(0), use.ColumnInt(2)});
        } else {
            entries.push_back({use.ColumnText(0), use.ColumnText(3)});
        }
    }
    return entries;
}

void SqlitePreferenceStore::ReplaceAll(const std::vector<PreferenceEntry>& entries) {
    if (!db_) return Fail("replace the store");
    // A savepoint works both on its own and inside an open save, and undoes only its own part.
    if (!Exec("SAVEPOINT replace_all", "replace the store")) return;
    bool ok = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < entries.size(); ++i) ok = WriteEntry(entries[i]);
    if (ok && Exec("RELEASE replace_all", "replace the store")) return;
    if (!ok) Fail("replace the store; it was left as it was");
    sqlite3_exec(db_, "ROLLBACK TO replace_all; RELEASE replace_all", nullptr, nullptr, nullptr);
}

void SqlitePreferenceStore::BeginTransaction() {
    if (++depth_ > 1 || !db_) return;
    // IMMEDIATE takes the write lock now, so the commit cannot fail on a lock taken half-way.
    sqlTransactionOpen_ = Exec("BEGIN IMMEDIATE", "begin a save");
}

void SqlitePreferenceStore::CommitTransaction() {
    if (depth_ == 0) return;
    if (--depth_ > 0 || !sqlTransactionOpen_) return;
    sqlTransactionOpen_ = false;
    if (!Exec("COMMIT", "commit a save")) {
        // Leave no half-open transaction behind for the next write to fall into.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

}  // namespace tk
