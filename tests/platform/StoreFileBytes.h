#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace tk::testing_support {

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file in `folder` with its bytes: what opening a store may have added or changed beside it.
inline std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        files[item.path().filename().string()] = ReadBytes(item.path());
    return files;
}

// A raw connection to a store file that never folds its journal into the file when it closes, as a
// process killed after its saves would leave it: what it writes stays in the -wal.
class JournalWriter {
  public:
    explicit JournalWriter(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    }
    ~JournalWriter() { sqlite3_close(db_); }
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    bool Exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // One save: every entry as a text row, in one transaction.
    bool Save(const std::map<std::string, std::string>& entries) {
        std::string sql = "BEGIN;";
        for (const auto& [key, value] : entries)
            sql += "INSERT OR REPLACE INTO prefs VALUES ('" + key + "', 1, NULL, '" + value + "');";
        return Exec(sql + "COMMIT;");
    }

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace tk::testing_support
