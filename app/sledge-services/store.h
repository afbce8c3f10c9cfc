#pragma once
// The game-services server's data: players (a name and the hash of their secret token), one
// saved game each, the achievements they reported and their distances per cup. One SQLite
// database, every write in its own transaction, every value bound as a parameter. Safe to call
// from the server's worker threads (one lock around the connection). Faults throw StoreError.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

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
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Nothing when the name is taken (names compare without case).
    std::optional<Player> CreatePlayer(const std::string& name, const std::string& tokenHash,
                                       int64_t now);
    std::optional<Player> PlayerByTokenHash(const std::string& tokenHash);

    void PutSave(int64_t player, const SavedGame& game);
    std::optional<SavedGame> GetSave(int64_t player);

    // True the first time a player reports that achievement.
    bool ReportAchievement(int64_t player, const std::string& id, int64_t now);
    std::vector<Achievement> Achievements(int64_t player);

    // One finished ride on a cup: raises the best distance, adds to the total.
    void ReportDistance(int64_t player, const std::string& cup, double distance);
    Board Leaderboard(const std::string& cup, Metric metric, int64_t player, int limit);

  private:
    void Exec(const char* sql);
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace services
