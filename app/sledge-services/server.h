#pragma once
// The game-services HTTP+JSON server over a Store. Every request but sign-up carries
// "Authorization: Bearer TOKEN" and acts only on that token's player; bodies have a size limit
// per route; each token (and, before sign-in, each address) has a request budget that refills
// over time. Errors answer {"error": CODE, "message": TEXT} with the matching HTTP status.
// The log names the method, path and status of each request, never a token.
#include "app/sledge-services/store.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class Server;
}

namespace services {

struct ServerOptions {
    size_t maxRecordBytes = 256 * 1024;  // a saved game's record
    size_t maxBodyBytes = 512 * 1024;    // any request body, beyond which nothing is read
    double requestsPerSecond = 5;        // the budget's refill, per token or address
    double requestBurst = 60;            // the budget's size
    int leaderboardSize = 100;
};

// A token bucket per key.
class RateLimiter {
  public:
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}
    bool Allow(const std::string& key);

  private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };
    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::map<std::string, Bucket> buckets_;
};

class Server {
  public:
    Server(Store& store, ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool Bind(const std::string& host, int port);
    int BindToAnyPort(const std::string& host);  // the port, or -1
    void Run();                                  // serves until Stop
    void Stop();
    bool IsRunning() const;

  private:
    void Routes();
    Store& store_;
    ServerOptions options_;
    RateLimiter limiter_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace services
