/*
 * Wraps SQLite's default VFS so that a test can make a chosen read, write or sync fail. While a
 * FaultInjectingVfs exists it is the default, so databases opened without naming a VFS go through
 * it. Calls are forwarded to the real VFS, but Read, Write and Sync first ask ShouldFail, which
 * counts the call and compares it with the plan set by FailNth. The state is shared and has no
 * lock: use one object at a time, from one thread, and close its databases before it is destroyed.
 */
#include "FaultInjectingVfs.h"

#include <sqlite3.h>

#include <array>
#include <cstring>

namespace tk::testing_support {

namespace {

// One process-wide state: SQLite's VFS callbacks carry no user pointer to the wrapper object.
struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    // Indexed by Operation, as are the two arrays below. Counting starts at construction and
    // includes the calls made to fail.
    std::array<int64_t, 3> counts{};
    std::array<int64_t, 3> failAt{};  // 0: never
    std::array<bool, 3> failAfter{};
    int64_t injected = 0;
};
State state;

struct File {
    // Must stay first: SQLite passes a pointer to this member, and Real casts it back to the whole
    // struct.
    sqlite3_file base;
    sqlite3_file* real;  // the real VFS's file, allocated right after this struct
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

bool ShouldFail(FaultInjectingVfs::Operation operation) {
    const auto i = static_cast<std::size_t>(operation);
    // Counted before the plan is looked at, so calls have numbers even while nothing is set to
    // fail.
    const int64_t n = ++state.counts[i];
    if (state.failAt[i] == 0) return false;
    if (n == state.failAt[i] || (state.failAfter[i] && n > state.failAt[i])) {
        ++state.injected;
        return true;
    }
    return false;
}

int Close(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    // The real file has no methods if its open failed early; then there is nothing to close.
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    // Fails without touching the buffer or the real file.
    if (ShouldFail(FaultInjectingVfs::Operation::Read)) return SQLITE_IOERR_READ;
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // Reported as a full disk, and none of the data reaches the file.
    if (ShouldFail(FaultInjectingVfs::Operation::Write)) return SQLITE_FULL;
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    // Earlier writes have already gone to the real file; just the sync is refused.
    if (ShouldFail(FaultInjectingVfs::Operation::Sync)) return SQLITE_IOERR_FSYNC;
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
// The shared memory calls, which SQLite uses for write-ahead logging, are forwarded and not
// counted.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<File*>(file);
    // SQLite allocates szOsFile bytes for each file, which the constructor sets large enough for
    // both structs, so the real file needs no allocation of its own.
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    // Cleared so that pMethods is null, not leftover memory, if the real open fails before setting
    // it.
    std::memset(wrapper->real, 0, static_cast<std::size_t>(state.real->szOsFile));
    wrapper->base.pMethods = nullptr;
    const int rc = state.real->xOpen(state.real, name, wrapper->real, flags, outFlags);
    // SQLite calls xClose after a failed open too, if pMethods is set. Copying the real file's
    // state makes sure that a file which needs closing gets closed.
    if (wrapper->real->pMethods) wrapper->base.pMethods = &state.methods;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return state.real->xDelete(state.real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return state.real->xAccess(state.real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return state.real->xFullPathname(state.real, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return state.real->xRandomness(state.real, size, out);
}
int SleepFor(sqlite3_vfs*, int micros) {
    return state.real->xSleep(state.real, micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return state.real->xCurrentTime(state.real, out);
}
int LastError(sqlite3_vfs*, int size, char* out) {
    return state.real->xGetLastError ? state.real->xGetLastError(state.real, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return state.real->xCurrentTimeInt64(state.real, out);
}

}  // namespace

FaultInjectingVfs::FaultInjectingVfs() {
    // Clears counts and plans left by an earlier object.
    state = State{};
    // Must come before the registration below: afterwards the default would be this wrapper, and
    // each call would forward to itself.
    state.real = sqlite3_vfs_find(nullptr);
    // Version 2 includes shared memory but not the memory-mapped fetch calls, the two nulls at the
    // end. Database pages therefore come through Read, where they can be counted and made to fail.
    state.methods = sqlite3_io_methods{2,
                                       Close,
                                       Read,
                                       Write,
                                       Truncate,
                                       Sync,
                                       FileSize,
                                       Lock,
                                       Unlock,
                                       CheckReservedLock,
                                       FileControl,
                                       SectorSize,
                                       DeviceCharacteristics,
                                       ShmMap,
                                       ShmLock,
                                       ShmBarrier,
                                       ShmUnmap,
                                       nullptr,
                                       nullptr};
    sqlite3_vfs& v = state.vfs;
    v.iVersion = 2;
    v.szOsFile = static_cast<int>(sizeof(File)) + state.real->szOsFile;
    v.mxPathname = state.real->mxPathname;
    v.zName = "tk-fault-injecting";
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    v.xRandomness = Randomness;
    v.xSleep = SleepFor;
    v.xCurrentTime = CurrentTime;
    v.xGetLastError = LastError;
    v.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, so the code under test needs no change to use it.
    sqlite3_vfs_register(&state.vfs, 1);
}

FaultInjectingVfs::~FaultInjectingVfs() {
    // The real VFS becomes the default again before the wrapper goes, so the choice is not left to
    // SQLite.
    sqlite3_vfs_register(state.real, 1);
    sqlite3_vfs_unregister(&state.vfs);
}

void FaultInjectingVfs::FailNth(Operation operation, int64_t nth, bool failAllAfter) {
    const auto i = static_cast<std::size_t>(operation);
    // Counted from now on: after 5 writes, nth 2 makes write 7 fail. Write 8 passes again unless
    // failAllAfter is set. nth starts at 1, since a call already counted cannot fail.
    state.failAt[i] = state.counts[i] + nth;
    state.failAfter[i] = failAllAfter;
}

void FaultInjectingVfs::Heal() {
    // Removes the plans and keeps the counts, so a later FailNth still counts from the right call
    // and FailuresInjected keeps its total.
    state.failAt = {};
    state.failAfter = {};
}

int64_t FaultInjectingVfs::Count(Operation operation) const {
    return state.counts[static_cast<std::size_t>(operation)];
}

int64_t FaultInjectingVfs::FailuresInjected() const {
    return state.injected;
}

}  // namespace tk::testing_support
