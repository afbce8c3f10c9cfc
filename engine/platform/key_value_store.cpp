#include "engine/platform/key_value_store.h"

#include "engine/core/log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace engine::platform {

using engine::core::log::Error;
using engine::core::log::Warn;
namespace fs = std::filesystem;

// What one commit writes: each changed key's new value (none: deleted), whether the table is
// emptied first, the backup text to write after it, and whom to tell.
struct KeyValueStore::Batch {
    bool clearAll = false;
    std::map<std::string, std::optional<Value>> changes;
    std::optional<std::string> backup;
    std::vector<SaveDone> done;
    uint64_t seq = 0;

    bool empty() const { return !clearAll && changes.empty() && !backup; }
    // newer on top of this one: its values win, and emptying the table drops what came before.
    void Absorb(Batch&& newer) {
        if (newer.clearAll) {
            clearAll = true;
            changes.clear();
        }
        for (auto& [key, value] : newer.changes) changes[key] = std::move(value);
        if (newer.backup) backup = std::move(newer.backup);
        for (auto& d : newer.done) done.push_back(std::move(d));
        seq = std::max(seq, newer.seq);
    }
};

// The database handle and its writer thread. The main thread touches the handle only while
// the writer is idle (Open, Close); everything between them goes through pending. A store
// opened where no database was yet is made by the writer (a new file costs several syncs, which
// the start of the game need not wait for); until it exists, handle is null and a commit first
// tries again to make it.
struct KeyValueStore::Db {
    sqlite3* handle = nullptr;
    std::string path;
    bool create = false;  // the file is still to be made, by the writer
    std::mutex mutex;
    std::condition_variable wake;  // the writer: work or stop
    std::condition_variable idle;  // the waiters: a commit is over
    Batch pending;                 // changes not yet taken by the writer, failed ones included
    bool requested = false;        // a save asked for pending to be written
    bool busy = false;             // the writer holds a batch
    bool stop = false;
    uint64_t queued = 0;  // sequence number of the last save queued
    uint64_t done = 0;    // ... and of the last one over
    bool lastOk = true;
    std::thread writer;

    void Run();
    std::string Create();  // why the new database cannot be made; empty once it is
    bool Commit(const Batch& b);
    void WaitIdle(std::unique_lock<std::mutex>& lock) {
        idle.wait(lock, [this] { return !requested && !busy; });
    }
};

namespace {

bool IsDamage(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// What a failed SQLite call means, in the words the log gives the player.
std::string Reason(sqlite3* h, int rc) {
    if (rc == SQLITE_IOERR_SHMSIZE) return "the disk is full";  // the shared index cannot grow
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_IOERR:
            return std::string("an I/O error (") + sqlite3_errstr(rc) + ")";
        case SQLITE_READONLY:
            return "the file is read-only";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "the database is damaged";
        default:
            return h ? sqlite3_errmsg(h) : sqlite3_errstr(rc);
    }
}

int Exec(sqlite3* h, const char* sql) {
    return sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
}

// SQLite's own check of every page; a damaged one answers something other than "ok".
int CheckPages(sqlite3* h) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (rc == SQLITE_ROW)
            rc = answer && std::strcmp(answer, "ok") == 0 ? SQLITE_OK : SQLITE_CORRUPT;
    }
    sqlite3_finalize(st);
    return rc;
}

using Values = std::map<std::string, std::variant<int64_t, std::string>>;

// Every row with a key into values; rows without one are counted in skipped.
int ReadRows(sqlite3* h, Values& values, int& skipped) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, "SELECT key, ival, sval FROM kv", -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        rc = SQLITE_OK;
        if (!key) {
            ++skipped;
            continue;
        }
        const std::string name(key, sqlite3_column_bytes(st, 0));
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        if (text)
            values[name] = std::string(text, sqlite3_column_bytes(st, 2));
        else
            values[name] = static_cast<int64_t>(sqlite3_column_int64(st, 1));
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

struct Opened {
    sqlite3* handle = nullptr;
    int rc = SQLITE_OK;
    std::string why;
    int skipped = 0;
};

// Read-only, the WAL index may be kept in memory when its shared file cannot grow (a full disk).
std::string ReadOnlyUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02x}", c);
        else
            uri += c;
    }
    return uri + "?mode=ro&readonly_shm=1";
}

Opened OpenDb(const std::string& path, bool readOnly, Values& values) {
    Opened o;
    values.clear();
    const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                               : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    o.rc =
        sqlite3_open_v2((readOnly ? ReadOnlyUri(path) : path).c_str(), &o.handle, flags, nullptr);
    if (o.rc == SQLITE_OK) {
        sqlite3_extended_result_codes(o.handle, 1);
        sqlite3_busy_timeout(o.handle, 2000);
        if (!readOnly) o.rc = Exec(o.handle, "PRAGMA journal_mode=WAL");
        if (o.rc == SQLITE_OK) o.rc = Exec(o.handle, "PRAGMA synchronous=FULL");
        if (o.rc == SQLITE_OK && !readOnly)
            o.rc = Exec(o.handle,
                        "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, ival INTEGER, sval "
                        "TEXT)");
        if (o.rc == SQLITE_OK) o.rc = CheckPages(o.handle);
        if (o.rc == SQLITE_OK) o.rc = ReadRows(o.handle, values, o.skipped);
    }
    if (o.rc != SQLITE_OK) {
        o.why = Reason(o.handle, o.rc);
        sqlite3_close(o.handle);
        o.handle = nullptr;
        values.clear();
    }
    return o;
}

// Moves the database and its journal files to one timestamped name; the new name, or empty.
std::string MoveAside(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string aside = path + ".damaged-" + stamp;
    for (const char* suffix : {"-wal", "-shm", ""}) {
        std::error_code error;
        if (!fs::exists(path + suffix, error)) continue;
        fs::rename(path + suffix, aside + suffix, error);
        if (error) return {};
    }
    return aside;
}

std::string ErrnoReason(int error) {
    return error == ENOSPC || error == EDQUOT ? "the disk is full" : std::strerror(error);
}

// Writes all of bytes to a new file and forces it to the disk; errno on failure, else 0.
int WriteFileDurably(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = 0;
    for (size_t done = 0; done < bytes.size() && !error;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += size_t(n);
        else if (n == 0 || errno != EINTR)
            error = n == 0 ? EIO : errno;
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    return error;
}

// Replaces the backup beside the database at path by text: true when it reached the disk.
bool WriteBackup(const std::string& path, std::string_view text) {
    const std::string file = path + ".backup";
    const std::string temp = file + ".tmp";
    int error = WriteFileDurably(temp, text);
    if (!error && std::rename(temp.c_str(), file.c_str()) != 0) error = errno;
    if (!error) {
        // The rename itself reaches the disk only with the folder.
        const int dir = ::open(fs::path(file).parent_path().c_str(), O_RDONLY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }
    ::unlink(temp.c_str());
    Error("Store: the backup {} was not written: {}; the previous one is kept", file,
          ErrnoReason(error));
    return false;
}

}  // namespace

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() {
    Close();
}

bool KeyValueStore::isOpen() const {
    return db_ != nullptr;
}

namespace {

// No database nor its log at path yet: a new player's.
bool IsNew(const std::string& path) {
    std::error_code error;
    return !fs::exists(path, error) && !error && !fs::exists(path + "-wal", error) && !error;
}

// Why a new database cannot be made at path, or empty when its folder takes one.
std::string CannotCreate(const std::string& path) {
    const fs::path folder = fs::absolute(fs::path(path)).parent_path();
    std::error_code error;
    if (!fs::is_directory(folder, error)) return "the folder " + folder.string() + " is missing";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + folder.string() + " cannot be written: " + std::strerror(errno);
    return {};
}

}  // namespace

bool KeyValueStore::Open(const std::string& path) {
    Close();
    dirty_.clear();
    clearAll_ = false;
    readOnly_ = false;
    movedAside_.clear();
    path_ = path;
    values_.clear();
    if (IsNew(path)) {
        if (const std::string why = CannotCreate(path); !why.empty()) {
            Error("Store: cannot open {}: {}", path, why);
            return false;
        }
        db_ = new Db;
        db_->path = path;
        db_->create = true;
        db_->writer = std::thread([db = db_] { db->Run(); });
        return true;
    }
    Opened o = OpenDb(path, false, values_);
    if (IsDamage(o.rc)) {
        movedAside_ = MoveAside(path);
        if (movedAside_.empty()) {
            Error("Store: {} is damaged and could not be moved aside", path);
            return false;
        }
        Error("Store: {} is damaged ({}); it was moved aside to {} and a new one started", path,
              o.why, movedAside_);
        o = OpenDb(path, false, values_);
    }
    std::error_code error;
    if (o.rc != SQLITE_OK && !IsDamage(o.rc) && fs::is_regular_file(path, error)) {
        const std::string why = o.why;
        o = OpenDb(path, true, values_);
        if (o.rc == SQLITE_OK) {
            readOnly_ = true;
            Warn("Store: {} cannot be written ({}); it is open read-only and nothing is saved",
                 path, why);
        }
    }
    if (o.rc != SQLITE_OK) {
        Error("Store: cannot open {}: {}", path, o.why);
        return false;
    }
    if (o.skipped > 0) Warn("Store: {} rows without a key in {} were skipped", o.skipped, path);
    db_ = new Db;
    db_->handle = o.handle;
    db_->path = path;
    if (!readOnly_) db_->writer = std::thread([db = db_] { db->Run(); });
    return true;
}

void KeyValueStore::Close() {
    if (!db_) return;
    if (db_->writer.joinable()) {
        {
            std::lock_guard lock(db_->mutex);
            db_->stop = true;  // the writer finishes what was queued, then ends
        }
        db_->wake.notify_one();
        db_->writer.join();
    }
    sqlite3_close(db_->handle);
    delete db_;
    db_ = nullptr;
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

int64_t KeyValueStore::GetInt(const std::string& key, int64_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int64_t>(&it->second)) return *i;
    return fallback;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

void KeyValueStore::SetInt(const std::string& key, int64_t value) {
    values_[key] = value;
    dirty_.insert(key);
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_.insert(key);
}

void KeyValueStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    dirty_.insert(key);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

std::string KeyValueStore::Db::Create() {
    Values none;
    Opened o = OpenDb(path, false, none);
    if (o.rc != SQLITE_OK) return o.why;
    handle = o.handle;
    create = false;
    return {};
}

bool KeyValueStore::Db::Commit(const Batch& b) {
    if (create) {
        if (const std::string why = Create(); !why.empty()) {
            Error(
                "Store: saving to {} failed: the database cannot be created ({}); the previous "
                "state is kept",
                path, why);
            return false;
        }
    }
    sqlite3* h = handle;
    int rc = Exec(h, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && b.clearAll) rc = Exec(h, "DELETE FROM kv");
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO kv (key, ival, sval) VALUES (?, ?, ?)",
                                -1, &put, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(h, "DELETE FROM kv WHERE key = ?", -1, &del, nullptr);
    for (auto it = b.changes.begin(); rc == SQLITE_OK && it != b.changes.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* st = value ? put : del;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            if (auto* i = std::get_if<int64_t>(&*value)) {
                sqlite3_bind_int64(st, 2, *i);
                sqlite3_bind_null(st, 3);
            } else {
                const auto& text = std::get<std::string>(*value);
                sqlite3_bind_null(st, 2);
                sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (rc == SQLITE_OK) rc = Exec(h, "COMMIT");
    if (rc == SQLITE_OK) return true;
    const std::string why = Reason(h, rc);
    if (!sqlite3_get_autocommit(h)) Exec(h, "ROLLBACK");  // a failed COMMIT may have ended it
    Error("Store: saving to {} failed: {}; the previous state is kept", path, why);
    return false;
}

void KeyValueStore::Db::Run() {
    if (create) {
        if (const std::string why = Create(); !why.empty())
            Error("Store: cannot create {}: {}; the next save tries again", path, why);
    }
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return requested || stop; });
        if (!requested) return;  // stopped with nothing left to write
        Batch b = std::move(pending);
        pending = Batch{};
        requested = false;
        busy = true;
        lock.unlock();
        const bool ok = Commit(b);
        if (ok && b.backup) WriteBackup(path, *b.backup);
        for (auto& d : b.done)
            if (d) d(ok);
        lock.lock();
        done = std::max(done, b.seq);
        if (!ok) {  // what failed waits under anything newer for the next save
            b.done.clear();
            b.Absorb(std::move(pending));
            pending = std::move(b);
        }
        lastOk = ok;
        busy = false;
        idle.notify_all();
    }
}

uint64_t KeyValueStore::Queue(Batch batch) {
    if (!db_ || readOnly_) {
        Error("Store: not saved: {}", db_ ? path_ + " is open read-only" : "no database is open");
        for (auto& d : batch.done)
            if (d) d(false);
        return 0;
    }
    for (const std::string& key : dirty_) {
        auto v = values_.find(key);
        batch.changes[key] = v == values_.end() ? std::nullopt : std::optional<Value>(v->second);
    }
    batch.clearAll = clearAll_;
    dirty_.clear();
    clearAll_ = false;
    std::unique_lock lock(db_->mutex);
    if (batch.empty() && db_->pending.empty()) {  // nothing to write, nothing owed: over at once
        lock.unlock();
        for (auto& d : batch.done)
            if (d) d(true);
        return 0;
    }
    batch.seq = ++db_->queued;
    db_->pending.Absorb(std::move(batch));
    db_->requested = true;
    db_->wake.notify_one();
    return db_->queued;
}

bool KeyValueStore::Save() {
    if (!db_ || readOnly_) return Queue(Batch{}), false;  // Queue says why
    const uint64_t mine = Queue(Batch{});
    if (mine == 0) return true;
    std::unique_lock lock(db_->mutex);
    db_->idle.wait(lock, [&] { return db_->done >= mine; });
    return db_->lastOk;
}

void KeyValueStore::QueueSave(std::optional<std::string> backup, SaveDone done) {
    Batch b;
    b.backup = std::move(backup);
    b.done.push_back(std::move(done));
    Queue(std::move(b));
}

bool KeyValueStore::Flush() {
    // The writer itself may end up here (a terminate handler): it has nothing to wait for.
    if (!db_ || std::this_thread::get_id() == db_->writer.get_id()) return true;
    std::unique_lock lock(db_->mutex);
    db_->WaitIdle(lock);
    return db_->lastOk;
}

bool KeyValueStore::SaveBackup(std::string_view text) {
    if (path_.empty()) {
        Error("Store: no backup written: no database is open");
        return false;
    }
    Flush();
    return WriteBackup(path_, text);
}

std::optional<std::string> KeyValueStore::LoadBackup() {
    Flush();
    const std::string file = path_ + ".backup";
    std::error_code error;
    if (path_.empty() || !fs::exists(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        Error("Store: the backup {} cannot be read", file);
        return std::nullopt;
    }
    return text.str();
}

KeyValueStore& KeyValueStore::Main() {
    static KeyValueStore store;
    return store;
}

}  // namespace engine::platform
