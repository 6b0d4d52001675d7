#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/PreferenceStore.h"
#include "platform/PreferenceStoreFailureLog.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tk {

// The player's real store: one SQLite file, WAL journal. A write outside a transaction commits on
// its own; the writes between BeginTransaction and the outermost CommitTransaction form one SQLite
// transaction, so a process killed in the middle of a save leaves the previous save as it was. A
// save in which any write failed is rolled back whole rather than committed in part.
//
// A damaged file (it fails the check at open, or a read fails later) is never saved over: it is
// kept aside as "<file>.damaged-YYYYMMDD-HHMMSS" (its -wal with it), every row that still reads is
// written into a fresh store beside it, which then takes its place in one rename, and DamageReport()
// says so in one line. Damage SQLite would hide (a file cut short with its saves in the journal, a
// journal it would skip) or refuse whole (a first page that does not read) counts the same. A file
// that is no store of this game (a device, a folder, another program's database) is refused.
//
// Nothing here throws. A store that could not be opened (see Open) reads as empty, drops writes and
// says so in the log; a write that fails later is logged (once, then counted) and WriteProblem()
// tells why until a later save lands. After a failed save the journal is checkpointed before the
// next one, so that saving works again as soon as the disk has room.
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
    // The one line about damage found at open (a damaged store set aside, entries without a value),
    // empty when the store was sound. Open() leaves saying it to the caller; the constructor logs it.
    const std::string& DamageReport() const { return damageReport_; }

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
    std::string ReadProblem() const override;

  private:
    struct Statements;

    SqlitePreferenceStore(const std::filesystem::path& file, bool logOpenFailure);

    // Opens the file and looks at what it holds, writing nothing to it yet. False, with the reason in
    // openError_, when it is not a store that may be used; damage found is left in damageFound_.
    bool OpenDatabase(const std::filesystem::path& file);
    // At open: the file's structure, then every row, must read; otherwise the damage is dealt with.
    // A sound file is then made ready for use.
    void CheckSoundness();
    // The journal mode, the table (in a new store) and the prepared statements.
    bool PrepareForUse();
    // Rows that hold NULL where their value belongs: told in the report, and marked beside them.
    void MarkRowsWithoutValue();
    // Moves the damaged file aside and rebuilds the store from what still reads; `why` says what failed.
    void SetDamagedStoreAside(const std::string& why);
    void Close();
    bool Exec(const char* sql, const char* what);
    // Logs the failure of `what` (with the cause SQLite gives for `rc`) and remembers it for WriteProblem.
    void WriteFailed(const char* what, int rc);
    void WriteSucceeded();
    // A write on its own or as part of the open save; false when it failed (and was reported).
    bool Write(const char* what, int rc);
    void ReadFailed(const std::string& what, int rc) const;
    // A read of one entry failed: reported, and the entry named among those that could not be read.
    void KeyUnreadable(const std::string& key, int rc) const;
    // Before a write: a read that failed since the last write means the file is damaged.
    bool ReadyToWrite(const char* what);
    bool CanWrite(const char* what);
    bool WriteEntry(const PreferenceEntry& entry, int& rc);
    void RecoverAfterFailedSave();

    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    std::filesystem::path file_;
    std::string openError_;
    std::string damageReport_;
    std::string damageFound_;            // what the open found damaged, until it is dealt with
    bool readFromFiles_ = false;         // the damage hides from SQLite: salvage from the files' bytes
    bool hasTable_ = false;              // the file holds the table (it is not a new store)
    bool journalIndexInMemory_ = false;  // no room for the -shm file: the store is locked to this run
    std::string salvageNote_;            // a salvage cut short by an earlier start, finished at this open
    std::filesystem::path damagedCopy_;
    std::string writeProblem_;
    int depth_ = 0;
    bool sqlTransactionOpen_ = false;
    bool saveFailed_ = false;          // a write of the open save failed: it will be rolled back
    bool needsCheckpoint_ = false;     // a save failed: tidy the journal before the next one
    mutable std::string readFailure_;  // the first read that failed since the last write
    mutable std::vector<std::string> unreadableKeys_;
    mutable bool reportedClosed_ = false;
    mutable PreferenceStoreFailureLog failures_;
};

}  // namespace tk
