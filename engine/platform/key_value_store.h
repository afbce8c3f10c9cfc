#pragma once
// The persistent key-value store: integers and texts by key, held in memory and written to
// one SQLite database only by a save, which commits every change since the last one in one
// transaction (WAL, synchronous=FULL). A crash loses unsaved changes and never half a save.
// Beside the database lies the second store, one text in a file of its own (the database's
// path plus ".backup"), replaced whole by write-temp, fsync, rename: damage to the database
// cannot take it too. Main() is the game's store, opened by the application in its data folder.
//
// Commits run on the store's own writer thread, so a frame never waits for the disk: QueueSave
// hands over a copy of the changes and returns; saves queued while the writer is busy become one
// commit. Save and Flush wait for the writer; Close, Open and the destructor flush first, so a
// queued save is on the disk before the store goes. The in-memory view is the caller's alone.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine::platform {

class KeyValueStore {
  public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (creating if needed) the database file and loads it into memory. A damaged
    // database is moved aside (its name plus ".damaged-YYYYMMDD-HHMMSS") and a new one started;
    // one that cannot be written (a full disk, a read-only file) is opened read-only. Returns
    // false and logs why when no database could be opened; the store then works in memory only.
    // Where there is none yet (a new player), the writer makes it behind Open, which then only
    // checks that the folder takes one; a failure there is logged and the next save tries again.
    bool Open(const std::string& path);
    void Close();  // the queued saves finish; changes not yet saved are dropped
    bool isOpen() const;
    bool readOnly() const { return readOnly_; }
    const std::string& path() const { return path_; }
    // Where the last Open moved a damaged database; empty when it did not.
    const std::string& movedAside() const { return movedAside_; }

    bool HasKey(const std::string& key) const;
    int64_t GetInt(const std::string& key, int64_t fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int64_t value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Commits every change since the last save and waits for it; true when it reached the disk
    // (or there was nothing to write). On failure one line says why, the file keeps its previous
    // state and the changes stay pending for the next save.
    bool Save();
    // The same commit without waiting: done(reached the disk) is called on the writer thread
    // once it is over. With a backup text, the second store is replaced by it after the commit
    // succeeded. A failure is logged and leaves the changes pending, as Save's does.
    using SaveDone = std::function<void(bool)>;
    void QueueSave(std::optional<std::string> backup = std::nullopt, SaveDone done = nullptr);
    // Waits until every queued save is over; false when the last of them failed.
    bool Flush();

    // The second store: true when text reached the disk; the file keeps its previous text
    // otherwise (logged). LoadBackup answers nothing when there is no such file. Both wait for
    // the queued saves first, so they see the backup of the last one.
    bool SaveBackup(std::string_view text);
    std::optional<std::string> LoadBackup();

    static KeyValueStore& Main();

  private:
    using Value = std::variant<int64_t, std::string>;
    struct Batch;
    uint64_t Queue(Batch batch);  // the save's number to wait for; 0 when nothing was queued
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;  // keys set or deleted since the last Save
    bool clearAll_ = false;
    bool readOnly_ = false;
    std::string path_;
    std::string movedAside_;
    struct Db;
    Db* db_ = nullptr;
};

}  // namespace engine::platform
