#include "engine/platform/key_value_store.h"

#include "engine/core/log.h"

#include <sqlite3.h>

namespace engine::platform {

using engine::core::log::Error;

struct KeyValueStore::Db {
    sqlite3* handle = nullptr;
};

namespace {
bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    Error("Store: '{}' failed: {}", sql, err ? err : "?");
    sqlite3_free(err);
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

bool KeyValueStore::Open(const std::string& path) {
    Close();
    values_.clear();
    dirty_.clear();
    clearAll_ = false;
    path_ = path;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Error("Store: cannot open {}: {}", path, h ? sqlite3_errmsg(h) : "out of memory");
        sqlite3_close(h);
        return false;
    }
    sqlite3_busy_timeout(h, 2000);
    if (!Exec(h, "PRAGMA journal_mode=WAL") || !Exec(h, "PRAGMA synchronous=FULL") ||
        !Exec(h, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, ival INTEGER, sval TEXT)")) {
        sqlite3_close(h);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT key, ival, sval FROM kv", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (sqlite3_column_type(st, 2) == SQLITE_NULL) {
            values_[key] = static_cast<int64_t>(sqlite3_column_int64(st, 1));
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            values_[key] = std::string(text, sqlite3_column_bytes(st, 2));
        }
    }
    sqlite3_finalize(st);
    db_ = new Db{h};
    return true;
}

void KeyValueStore::Close() {
    if (!db_) return;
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

bool KeyValueStore::Save() {
    if (!db_) return dirty_.empty() && !clearAll_;
    if (dirty_.empty() && !clearAll_) return true;
    sqlite3* h = db_->handle;
    if (!Exec(h, "BEGIN IMMEDIATE")) return false;
    bool ok = !clearAll_ || Exec(h, "DELETE FROM kv");
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    ok = ok && sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO kv (key, ival, sval) VALUES (?, ?, ?)",
                                  -1, &put, nullptr) == SQLITE_OK;
    ok =
        ok && sqlite3_prepare_v2(h, "DELETE FROM kv WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        auto v = values_.find(*it);
        sqlite3_stmt* st = v == values_.end() ? del : put;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, it->c_str(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
        if (v != values_.end()) {
            if (auto* i = std::get_if<int64_t>(&v->second)) {
                sqlite3_bind_int64(st, 2, *i);
                sqlite3_bind_null(st, 3);
            } else {
                const auto& s = std::get<std::string>(v->second);
                sqlite3_bind_null(st, 2);
                sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
        if (!ok) Error("Store: writing '{}' failed: {}", *it, sqlite3_errmsg(h));
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (ok && Exec(h, "COMMIT")) {
        dirty_.clear();
        clearAll_ = false;
        return true;
    }
    Exec(h, "ROLLBACK");
    return false;
}

KeyValueStore& KeyValueStore::Main() {
    static KeyValueStore store;
    return store;
}

}  // namespace engine::platform
