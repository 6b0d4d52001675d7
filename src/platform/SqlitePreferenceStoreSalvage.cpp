#include "platform/SqlitePreferenceStoreSalvage.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "platform/DiskSpace.h"

namespace tk {

namespace {

// Without a readable key index, this many row ids past the readable ends are tried one by one
// (a fraction of a second) before the rest is given up.
constexpr int64_t kMaxRowProbes = 1 << 16;

class Query {
  public:
    Query(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
    }
    ~Query() { sqlite3_finalize(statement_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool Ready() const { return statement_ != nullptr; }
    void Bind(int64_t value) {
        sqlite3_reset(statement_);
        sqlite3_bind_int64(statement_, 1, value);
    }
    int Step() { return sqlite3_step(statement_); }
    int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        if (!text) return {};
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
    }
    bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

    // Columns: rowid, key, kind, ivalue, tvalue.
    PreferenceEntry Entry() const {
        const int64_t kind = Int(2);
        if (kind == kStoreKindInteger) return {Text(1), Int(3)};
        // A row of a kind this game never writes is kept as the text it holds, so nothing of it is lost.
        if (kind != kStoreKindText && IsNull(4)) return {Text(1), std::to_string(Int(3))};
        return {Text(1), Text(4)};
    }

  private:
    sqlite3_stmt* statement_ = nullptr;
};

constexpr const char* kColumns = "SELECT rowid, key, kind, ivalue, tvalue FROM prefs NOT INDEXED ";

}  // namespace

SalvagedRows SalvageRows(sqlite3* db) {
    SalvagedRows result;
    // Lets SQLite read a file shorter than its header says (a truncated store) instead of refusing
    // it whole. Nothing is written through this connection.
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    std::set<int64_t> seen;
    const auto keep = [&](const Query& row) {
        if (!seen.insert(row.Int(0)).second) return;
        PreferenceEntry entry = row.Entry();
        // A page cut short can still parse as rows whose bytes are zeros or noise; the game never
        // writes a NUL into a key or a text, so such a row is counted lost, not kept as garbage.
        const auto* text = std::get_if<std::string>(&entry.value);
        const bool noise = entry.key.empty() || entry.key.find('\0') != std::string::npos ||
                           (text && text->find('\0') != std::string::npos);
        if (!noise) {
            result.entries.push_back(std::move(entry));
        } else if (!entry.key.empty() && entry.key.find('\0') == std::string::npos) {
            result.lostKeys.push_back(std::move(entry.key));
        } else {
            result.somethingLost = true;
        }
    };

    Query up(db, fmt::format("{}WHERE rowid > ?1 ORDER BY rowid", kColumns).c_str());
    Query down(db, fmt::format("{}WHERE rowid < ?1 ORDER BY rowid DESC", kColumns).c_str());
    Query one(db, fmt::format("{}WHERE rowid = ?1", kColumns).c_str());
    if (!up.Ready() || !down.Ready() || !one.Ready()) {
        // Not even the table's layout reads: nothing can be saved from it.
        result.somethingLost = true;
        result.layoutUnreadable = true;
        return result;
    }

    int64_t low = std::numeric_limits<int64_t>::min();
    up.Bind(low);
    int rc = SQLITE_ROW;
    while ((rc = up.Step()) == SQLITE_ROW) {
        keep(up);
        low = up.Int(0);
    }
    const bool tableReadWhole = rc == SQLITE_DONE;
    int64_t high = std::numeric_limits<int64_t>::max();
    if (!tableReadWhole) {
        down.Bind(high);
        while ((rc = down.Step()) == SQLITE_ROW) {
            if (down.Int(0) <= low) break;
            keep(down);
            high = down.Int(0);
        }
    }

    // The key index holds the row id of every key: each row it names is looked up on its own, so a
    // damaged table page costs only the rows on it. Read even when the table read whole: a table
    // page replaced by a sound but empty one reads whole, and only the index still names its rows.
    bool indexReadWhole = false;
    Query keys(db, "SELECT key, rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key");
    if (keys.Ready()) {
        while ((rc = keys.Step()) == SQLITE_ROW) {
            const int64_t id = keys.Int(1);
            if (seen.count(id)) continue;
            one.Bind(id);
            if (one.Step() == SQLITE_ROW) {
                keep(one);  // a row of noise names its own key as lost
            } else {
                result.lostKeys.push_back(keys.Text(0));
            }
        }
        indexReadWhole = rc == SQLITE_DONE;
    }
    if (!tableReadWhole && !indexReadWhole) {
        // No index to go by: every row id between the readable ends, as far as is reasonable.
        if (low == std::numeric_limits<int64_t>::min()) low = 0;
        for (int64_t id = low + 1, probes = 0; id < high && probes < kMaxRowProbes; ++id, ++probes) {
            if (seen.count(id)) continue;
            one.Bind(id);
            if (one.Step() == SQLITE_ROW) keep(one);
        }
    }
    result.somethingLost = result.somethingLost || !result.lostKeys.empty() || !tableReadWhole;
    return result;
}
std::optional<std::string> QuickCheckProblem(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr) != SQLITE_OK) {
        return std::string(sqlite3_errmsg(db));
    }
    std::optional<std::string> problem;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string verdict = text ? text : "";
        // The check's lines start with "*** in database main ***" and break where one line is wanted.
        if (const auto header = verdict.find("***\n");
            verdict.starts_with("***") && header != std::string::npos)
            verdict.erase(0, header + 4);
        for (char& c : verdict) {
            if (c == '\n') c = ' ';
        }
        if (verdict != "ok") problem = verdict.empty() ? std::string("the check found a fault") : verdict;
    } else {
        problem = std::string(sqlite3_errmsg(db));
    }
    sqlite3_finalize(statement);
    return problem;
}

std::string SqliteFailureCause(sqlite3* db, int rc, const std::filesystem::path& file) {
    const int primary = rc & 0xff;
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if (systemError == EFBIG) return "the file has reached the size limit set for this program";
    if (primary == SQLITE_FULL || systemError == ENOSPC || systemError == EDQUOT) {
        return fmt::format("the disk is full ({})", FreeSpaceText(file));
    }
    if (primary == SQLITE_READONLY || systemError == EROFS || systemError == EACCES || systemError == EPERM) {
        return "the store cannot be written (read-only)";
    }
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (primary == SQLITE_IOERR) {
        // Often a disk that filled up between two checks: the free space tells the player which.
        message += systemError != 0
                       ? fmt::format(" ({}; {})", std::strerror(systemError), FreeSpaceText(file))
                       : fmt::format(" ({})", FreeSpaceText(file));
    }
    return message;
}

}  // namespace tk
