/*
 * Wraps SQLite's default VFS in one that forwards to it, except that writes, truncations and
 * growth of the shared-memory index fail while a global flag is set. The constructor copies the
 * real VFS, swaps in its own entry points and registers the copy as the default. Open then pairs
 * each wrapper file with a real one, which the I/O methods reach through Real. All state is
 * global, so only one instance may live at a time, and it must outlive the connections opened
 * through it.
 */
#include "tests/support/full_disk.h"

#include <sqlite3.h>

#include <atomic>

namespace testing_support {
namespace {

std::atomic<bool> g_full{false};
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

// SQLite sees only base, which must stay the first member for the casts between sqlite3_file* and
// File* to hold.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return Real(f)->pMethods->xRead(Real(f), buf, n, at);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    // Refused before the real file is touched, so its contents stay as the last successful write
    // left them.
    if (g_full) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), buf, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (g_full) return SQLITE_FULL;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// Growing the shared-memory index needs space too.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // Without extend the call asks only for a region that already exists, so it goes through even
    // when full.
    if (g_full && extend) return SQLITE_IOERR_SHMSIZE;
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), at, p);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // The real file's state lives directly behind this struct, in the extra space that szOsFile
    // asks SQLite to allocate.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK || !file->real->pMethods) {
        // A null pMethods tells SQLite that there is nothing to close, so Close never runs on a
        // file that did not open.
        file->base.pMethods = nullptr;
        return rc;
    }
    // SQLite reads the version to learn which methods exist: shared memory from 2, Fetch and
    // Unfetch from 3. Taking the real file's number keeps it from calling a slot that file lacks.
    g_methods.iVersion = file->real->pMethods->iVersion;
    file->base.pMethods = &g_methods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_real->xDelete(g_real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}

}  // namespace

FullDisk::FullDisk() {
    g_real = sqlite3_vfs_find(nullptr);
    // Entries not replaced below, such as time and randomness, keep pointing at the real
    // functions.
    g_vfs = *g_real;
    g_vfs.zName = "full_disk";
    // Room for both files in one block: if File takes 16 bytes and the real file 120, SQLite
    // allocates 136.
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.pNext = nullptr;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_methods = sqlite3_io_methods{3,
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
                                   Fetch,
                                   Unfetch};
    sqlite3_vfs_register(&g_vfs, 1);
}

FullDisk::~FullDisk() {
    // The flag outlives the instance, so it is cleared here or the next one would start out full.
    g_full = false;
    sqlite3_vfs_unregister(&g_vfs);
    // Registering the real VFS again with 1 makes it the default once more.
    sqlite3_vfs_register(g_real, 1);
}

void FullDisk::SetFull(bool full) {
    g_full = full;
}

}  // namespace testing_support
