#pragma once
// The persistent key-value store: integers and texts by key, held in memory and written to
// one SQLite database only by Save, which commits every change since the last Save in one
// transaction (WAL, synchronous=FULL). A crash loses unsaved changes and never half a save.
// Main() is the game's store, opened by the application in its data folder.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace engine::platform {

class KeyValueStore {
  public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (creating if needed) the database file and loads it into memory. Returns false and
    // logs why when the file cannot be opened; the store then works in memory only.
    bool Open(const std::string& path);
    void Close();  // without saving
    bool isOpen() const;
    const std::string& path() const { return path_; }

    bool HasKey(const std::string& key) const;
    int64_t GetInt(const std::string& key, int64_t fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int64_t value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Commits every change since the last Save; true when it reached the disk (or there was
    // nothing to write). On failure the changes stay pending for the next Save.
    bool Save();

    static KeyValueStore& Main();

  private:
    using Value = std::variant<int64_t, std::string>;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;  // keys set or deleted since the last Save
    bool clearAll_ = false;
    std::string path_;
    struct Db;
    Db* db_ = nullptr;
};

}  // namespace engine::platform
