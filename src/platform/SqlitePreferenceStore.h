#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tk {

// The player's real store: one SQLite file, WAL journal. A write outside a transaction commits on
// its own; the writes between BeginTransaction and the outermost CommitTransaction form one SQLite
// transaction, so a process killed in the middle of a save leaves the previous save as it was.
//
// Nothing here throws. A store that could not be opened (see Open) reads as empty, drops writes and
// says so in the log; a write that fails later is logged and dropped the same way.
class SqlitePreferenceStore : public PreferenceStore {
  public:
    // Creates the folder and the file when needed. Check IsOpen(), or use Open().
    explicit SqlitePreferenceStore(const std::filesystem::path& file);
    ~SqlitePreferenceStore() override;  // commits a transaction left open: a clean shutdown keeps its writes

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // nullptr, with a message naming the file and the reason in *error, when the file cannot be
    // opened or is not a database.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file, std::string* error);

    bool IsOpen() const { return db_ != nullptr; }
    const std::string& OpenError() const { return openError_; }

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

  private:
    struct Statements;

    SqlitePreferenceStore(const std::filesystem::path& file, bool logOpenFailure);

    bool OpenDatabase(const std::filesystem::path& file);
    void Close();
    bool Exec(const char* sql, const char* what);
    void Fail(const char* what) const;
    bool WriteEntry(const PreferenceEntry& entry);

    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    std::filesystem::path file_;
    std::string openError_;
    int depth_ = 0;
    bool sqlTransactionOpen_ = false;
    mutable bool reportedClosed_ = false;
};

}  // namespace tk
