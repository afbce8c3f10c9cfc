#pragma once
// The game-services server's data: players (a name and the hash of their secret token), one
// saved game each, the achievements they reported and their distances per cup. Two back ends
// keep it: a SQLite file (one machine) or a PostgreSQL database (several servers over one
// replicated database). Every value is bound as a parameter; every write is one transaction.
// Safe to call from the server's worker threads. Faults throw StoreError, whose text never
// holds a password, a token or a record.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace services {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Player {
    int64_t id = 0;
    std::string name;
};

struct SavedGame {
    std::string record;  // the game's persisted record, byte for byte
    std::string description;
    int64_t playedSeconds = 0;
    int64_t savedAt = 0;  // server time, seconds since 1970
};

struct Achievement {
    std::string id;
    int64_t reportedAt = 0;
};

enum class Metric { Best, Total };

struct BoardEntry {
    int64_t rank = 0;  // 1 + how many players are strictly ahead
    std::string name;
    double value = 0;
};

struct Board {
    std::vector<BoardEntry> top;
    std::optional<BoardEntry> mine;  // when the asking player has a distance on that cup
};

class Store {
  public:
    virtual ~Store() = default;

    // Nothing when the name is taken (names compare without case).
    virtual std::optional<Player> CreatePlayer(const std::string& name,
                                               const std::string& tokenHash, int64_t now) = 0;
    virtual std::optional<Player> PlayerByTokenHash(const std::string& tokenHash) = 0;

    virtual void PutSave(int64_t player, const SavedGame& game) = 0;
    virtual std::optional<SavedGame> GetSave(int64_t player) = 0;

    // True the first time a player reports that achievement.
    virtual bool ReportAchievement(int64_t player, const std::string& id, int64_t now) = 0;
    virtual std::vector<Achievement> Achievements(int64_t player) = 0;

    // One finished ride on a cup: raises the best distance, adds to the total.
    virtual void ReportDistance(int64_t player, const std::string& cup, double distance) = 0;
    virtual Board Leaderboard(const std::string& cup, Metric metric, int64_t player, int limit) = 0;
};

// Whether `db` names a PostgreSQL database (a postgresql:// or postgres:// connection URI)
// rather than a SQLite file.
bool IsPostgresUri(const std::string& db);
// Opens (and creates the tables of) the database `db` names.
std::unique_ptr<Store> OpenStore(const std::string& db);
// `db` as a log line may show it: a connection URI as its user, host, port and database only
// (never its password or other options), a file path as it is.
std::string DescribeDb(const std::string& db);

// The back ends; OpenStore picks one.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path);
std::unique_ptr<Store> OpenPostgresStore(const std::string& uri);

}  // namespace services
