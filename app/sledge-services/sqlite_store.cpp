// The SQLite back end: one file, one connection behind a lock.
#include "app/sledge-services/store.h"

#include <sqlite3.h>

#include <mutex>

namespace services {
namespace {

// Runs at every open, so each statement must be harmless on an existing database. IF NOT EXISTS
// also means that editing a column here does not change tables already created. foreign_keys holds
// per connection and has to be set each time; synchronous=FULL syncs the WAL at every commit, so
// an acknowledged write survives a power cut. NOCASE makes "Ann" and "ANN" the same name, but
// folds ASCII letters only.
constexpr const char* kSchema = R"sql(
PRAGMA journal_mode=WAL;
PRAGMA synchronous=FULL;
PRAGMA foreign_keys=ON;
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  token_hash TEXT NOT NULL UNIQUE,
  created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS saves(
  player INTEGER PRIMARY KEY REFERENCES players(id),
  record BLOB NOT NULL,
  description TEXT NOT NULL,
  played_seconds INTEGER NOT NULL,
  saved_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS achievements(
  player INTEGER NOT NULL REFERENCES players(id),
  id TEXT NOT NULL,
  reported_at INTEGER NOT NULL,
  PRIMARY KEY(player, id));
CREATE TABLE IF NOT EXISTS scores(
  player INTEGER NOT NULL REFERENCES players(id),
  cup TEXT NOT NULL,
  best REAL NOT NULL,
  total REAL NOT NULL,
  PRIMARY KEY(player, cup));
CREATE INDEX IF NOT EXISTS scores_best ON scores(cup, best DESC);
CREATE INDEX IF NOT EXISTS scores_total ON scores(cup, total DESC);
)sql";

// One prepared statement, its values bound by position, finalised on every path.
class Statement {
  public:
    // If this throws, the destructor does not run; nothing leaks, because SQLite leaves the
    // statement null when preparing fails.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLite numbers parameters from 1, so calls must follow the order of the question marks. The
    // count is not reset: a Statement serves one set of values.
    Statement& Bind(int64_t v) { return Check(sqlite3_bind_int64(stmt_, ++bound_, v)); }
    Statement& Bind(double v) { return Check(sqlite3_bind_double(stmt_, ++bound_, v)); }
    Statement& Bind(const std::string& v) {
        // The explicit length keeps any NUL inside the value. SQLITE_TRANSIENT makes SQLite copy
        // the bytes, so the string need not live until Step.
        return Check(sqlite3_bind_text(stmt_, ++bound_, v.data(), static_cast<int>(v.size()),
                                       SQLITE_TRANSIENT));
    }
    // Has its own name because text and blobs both arrive as std::string, and an overload could
    // not tell them apart.
    Statement& BindBlob(const std::string& v) {
        return Check(sqlite3_bind_blob(stmt_, ++bound_, v.data(), static_cast<int>(v.size()),
                                       SQLITE_TRANSIENT));
    }
    // True while a row is there; false when done.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        // Covers broken constraints as well as a lock still held by another connection when the
        // busy timeout ends.
        if (rc != SQLITE_DONE) Fail();
        return false;
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    double Real(int column) const { return sqlite3_column_double(stmt_, column); }
    std::string Text(int column) const {
        // Reads the raw bytes, so it serves both TEXT and BLOB columns. SQLite returns a null
        // pointer for a zero-length blob, hence the check below.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return std::string(data ? data : "", sqlite3_column_bytes(stmt_, column));
    }

  private:
    Statement& Check(int rc) {
        if (rc != SQLITE_OK) Fail();
        return *this;
    }
    // The message belongs to the connection's latest call, so it has to be read before anything
    // else uses the connection; the store's lock ensures that between threads.
    [[noreturn]] void Fail() const { throw StoreError(sqlite3_errmsg(db_)); }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int bound_ = 0;
};

// Commits on Commit, rolls back when left by an exception.
class Transaction {
  public:
    // IMMEDIATE takes the write lock at the start, so what a method reads inside the transaction
    // cannot be changed by another writer before its own write. If BEGIN fails, the destructor
    // does not run and nothing is rolled back.
    explicit Transaction(sqlite3* db) : db_(db) { Run("BEGIN IMMEDIATE"); }
    ~Transaction() {
        // Also reached by an early return without Commit, and when COMMIT itself fails. The result
        // is ignored because a destructor must not throw.
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        Run("COMMIT");
        done_ = true;
    }

  private:
    void Run(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw StoreError(sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    bool done_ = false;
};

// Each override locks mutex_ for its whole body: transactions, the last row id, the change count
// and the error text all belong to the one shared connection. The mutex is not recursive, so an
// override must not call another.
class SqliteStore final : public Store {
  public:
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<Player> CreatePlayer(const std::string& name, const std::string& tokenHash,
                                       int64_t now) override;
    std::optional<Player> PlayerByTokenHash(const std::string& tokenHash) override;
    void PutSave(int64_t player, const SavedGame& game) override;
    std::optional<SavedGame> GetSave(int64_t player) override;
    bool ReportAchievement(int64_t player, const std::string& id, int64_t now) override;
    std::vector<Achievement> Achievements(int64_t player) override;
    void ReportDistance(int64_t player, const std::string& cup, double distance) override;
    Board Leaderboard(const std::string& cup, Metric metric, int64_t player, int limit) override;

  private:
    void Exec(const char* sql);
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

SqliteStore::SqliteStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still yields a handle that carries the message and must be closed;
        // it is null only when SQLite could not allocate it. The text is copied before the close
        // frees it.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError(path + ": " + why);
    }
    // Waits up to 5000 ms for another connection's lock before failing. Set before the schema
    // runs, so that opening waits too.
    sqlite3_busy_timeout(db_, 5000);
    try {
        Exec(kSchema);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the connection is closed by hand.
        sqlite3_close(db_);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    sqlite3_close(db_);
}

void SqliteStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied first, because the message is SQLite's memory and is freed with sqlite3_free
        // before the throw.
        const std::string why = message ? message : "unknown error";
        sqlite3_free(message);
        throw StoreError(why);
    }
}

std::optional<Player> SqliteStore::CreatePlayer(const std::string& name,
                                                const std::string& tokenHash, int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    {
        // Tells a taken name, an ordinary answer, from a real fault: a duplicate token hash passes
        // this check and makes the INSERT throw. The comparison ignores case through the column's
        // collation.
        Statement taken(db_, "SELECT 1 FROM players WHERE name = ?");
        if (taken.Bind(name).Step()) return std::nullopt;
    }
    Statement insert(db_, "INSERT INTO players(name, token_hash, created) VALUES(?, ?, ?)");
    insert.Bind(name).Bind(tokenHash).Bind(now).Step();
    // The id column is an alias of the rowid, so this is the new player's id; the lock keeps
    // another thread's insert from replacing it.
    const Player player{sqlite3_last_insert_rowid(db_), name};
    transaction.Commit();
    return player;
}

std::optional<Player> SqliteStore::PlayerByTokenHash(const std::string& tokenHash) {
    std::lock_guard lock(mutex_);
    Statement find(db_, "SELECT id, name FROM players WHERE token_hash = ?");
    if (!find.Bind(tokenHash).Step()) return std::nullopt;
    return Player{find.Int(0), find.Text(1)};
}

void SqliteStore::PutSave(int64_t player, const SavedGame& game) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    // The player is the primary key, so a second save overwrites all the columns of the first. An
    // unknown player breaks the foreign key and throws.
    Statement put(db_,
                  "INSERT INTO saves(player, record, description, played_seconds, saved_at) "
                  "VALUES(?, ?, ?, ?, ?) ON CONFLICT(player) DO UPDATE SET "
                  "record = excluded.record, description = excluded.description, "
                  "played_seconds = excluded.played_seconds, saved_at = excluded.saved_at");
    put.Bind(player).BindBlob(game.record).Bind(game.description).Bind(game.playedSeconds);
    put.Bind(game.savedAt).Step();
    transaction.Commit();
}

std::optional<SavedGame> SqliteStore::GetSave(int64_t player) {
    std::lock_guard lock(mutex_);
    Statement get(db_,
                  "SELECT record, description, played_seconds, saved_at FROM saves "
                  "WHERE player = ?");
    if (!get.Bind(player).Step()) return std::nullopt;
    // Text returns the record's blob unchanged. The values follow the order of SavedGame's fields.
    return SavedGame{get.Text(0), get.Text(1), get.Int(2), get.Int(3)};
}

bool SqliteStore::ReportAchievement(int64_t player, const std::string& id, int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement insert(db_,
                     "INSERT INTO achievements(player, id, reported_at) VALUES(?, ?, ?) "
                     "ON CONFLICT DO NOTHING");
    insert.Bind(player).Bind(id).Bind(now).Step();
    // 1 for a new row, 0 when the conflict clause skipped it; a repeat thus keeps the first
    // reported_at.
    const bool added = sqlite3_changes(db_) > 0;
    transaction.Commit();
    return added;
}

std::vector<Achievement> SqliteStore::Achievements(int64_t player) {
    std::lock_guard lock(mutex_);
    Statement list(db_,
                   "SELECT id, reported_at FROM achievements WHERE player = ? "
                   "ORDER BY reported_at, id");
    list.Bind(player);
    std::vector<Achievement> out;
    while (list.Step()) out.push_back({list.Text(0), list.Int(1)});
    return out;
}

void SqliteStore::ReportDistance(int64_t player, const std::string& cup, double distance) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    // The distance is bound twice, as best and as total. Rides of 120 and then 80 leave best =
    // max(120, 80) = 120 and total = 200.
    Statement put(db_,
                  "INSERT INTO scores(player, cup, best, total) VALUES(?, ?, ?, ?) "
                  "ON CONFLICT(player, cup) DO UPDATE SET best = max(best, excluded.best), "
                  "total = total + excluded.total");
    put.Bind(player).Bind(cup).Bind(distance).Bind(distance).Step();
    transaction.Commit();
}

Board SqliteStore::Leaderboard(const std::string& cup, Metric metric, int64_t player, int limit) {
    // The column name comes from this table, never from the request.
    const bool best = metric == Metric::Best;
    // Concatenated because a column name cannot be a bound parameter.
    const std::string column = best ? "best" : "total";
    // Counts the strictly better rows of the same cup, so ties share a rank and the next one
    // skips: 90, 70, 70, 50 rank 1, 2, 2, 4.
    const std::string rank = "(SELECT COUNT(*) FROM scores o WHERE o.cup = s.cup AND o." + column +
                             " > s." + column + ") + 1";
    const std::string select = "SELECT " + rank + ", p.name, s." + column +
                               " FROM scores s JOIN players p ON p.id = s.player WHERE s.cup = ?";
    std::lock_guard lock(mutex_);
    Board board;
    // Equal values are ordered by player id, so the cut at the limit is stable. The temporary
    // string lives long enough, since the constructor compiles it at once.
    Statement top(db_, (select + " ORDER BY s." + column + " DESC, s.player LIMIT ?").c_str());
    // The cast picks an overload: a plain int would be ambiguous between int64_t and double.
    top.Bind(cup).Bind(static_cast<int64_t>(limit));
    while (top.Step()) board.top.push_back({top.Int(0), top.Text(1), top.Real(2)});
    // The same rank expression finds the asking player's row even when it lies beyond the limit.
    Statement mine(db_, (select + " AND s.player = ?").c_str());
    if (mine.Bind(cup).Bind(player).Step())
        board.mine = BoardEntry{mine.Int(0), mine.Text(1), mine.Real(2)};
    return board;
}

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path) {
    return std::make_unique<SqliteStore>(path);
}

}  // namespace services
