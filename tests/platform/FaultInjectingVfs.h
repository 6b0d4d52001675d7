#pragma once

#include <cstdint>

struct sqlite3_vfs;

namespace tk::testing_support {

// Wraps SQLite's default file system, making the Nth read, write or sync of any file fail (N counts
// from 1, across all files, from the moment a fault is armed). While it lives it is SQLite's default,
// so the store under test uses it without knowing; the real one comes back at destruction.
class FaultInjectingVfs {
  public:
    enum class Operation { Read, Write, Sync };

    FaultInjectingVfs();
    ~FaultInjectingVfs();
    FaultInjectingVfs(const FaultInjectingVfs&) = delete;
    FaultInjectingVfs& operator=(const FaultInjectingVfs&) = delete;

    // The `nth` next operation of that kind fails, and with `failAllAfter` so does every later one
    // (a full disk stays full). Writes fail as a full disk (SQLITE_FULL), reads and syncs as I/O errors.
    void FailNth(Operation operation, int64_t nth, bool failAllAfter = false);
    // No more faults; the counts go on.
    void Heal();

    int64_t Count(Operation operation) const;
    int64_t FailuresInjected() const;
};

}  // namespace tk::testing_support
