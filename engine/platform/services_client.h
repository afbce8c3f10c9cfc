#pragma once
// The client of the game-services server: sign-up, the cloud saved game, achievements and cup
// distances with their leaderboards, over Http (workers, connect and total timeouts), answered
// on the main thread through Http::Poll. With no server address it is offline and every call
// fails at once.
// Every answer is untrusted: a transport fault, an error status, a body that is not the
// expected JSON, or a saved game of another player all arrive as a failed Result, never as data.
// A client outlives its requests (the game keeps one for its whole run).
#include "engine/platform/http.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::platform {

class ServicesClient {
  public:
    struct Result {
        bool ok = false;
        long status = 0;    // the HTTP status, 0 when none arrived
        std::string error;  // why not, when !ok
        // An answer that arrived but was refused (not our saved game), kept so the caller can
        // put it aside; empty otherwise.
        std::string refused;
    };
    struct CloudGame {
        std::string record;
        std::string description;
        int64_t playedSeconds = 0;
        int64_t savedAt = 0;
    };
    struct BoardEntry {
        int64_t rank = 0;
        std::string name;
        double value = 0;
    };
    struct Board {
        std::vector<BoardEntry> top;
        std::optional<BoardEntry> mine;
    };
    struct Account {
        int64_t id = 0;
        std::string name;
        std::string token;
    };

    void SetServer(std::string baseUrl);  // "http://host:port"; empty: offline
    bool Online() const { return !base_.empty(); }
    void SetAccount(Account account) { account_ = std::move(account); }
    const Account& account() const { return account_; }
    void SetTimeouts(long connectMs, long totalMs);

    // On success the account (with its new token) is the client's.
    void SignUp(const std::string& name, std::function<void(const Result&)> done);
    // Asks who the account's token belongs to; on success the account's id and name are the
    // server's (a token is all a second machine needs).
    void SignIn(std::function<void(const Result&)> done);
    void LoadGame(std::function<void(const Result&, const std::optional<CloudGame>&)> done);
    void SaveGame(const CloudGame& game, std::function<void(const Result&)> done);
    // Result.status 201 the first time the player reports that achievement, 200 later.
    void ReportAchievement(const std::string& id, std::function<void(const Result&)> done);
    void ReportDistance(const std::string& cup, double distance,
                        std::function<void(const Result&)> done);
    // by: "best" or "total".
    void Leaderboard(const std::string& cup, const std::string& by,
                     std::function<void(const Result&, const Board&)> done);

  private:
    using Handler = std::function<void(const Result&, const std::string& body)>;
    void Call(const std::string& method, const std::string& path, std::string body, Handler done);
    std::string base_;
    Account account_;
    long connectMs_ = 3000;
    long totalMs_ = 10000;
};

}  // namespace engine::platform
