// The game-services server's throughput on this machine: saves and leaderboard reads, each
// request a full HTTP round trip over the loopback from one keep-alive client.
#include "app/sledge-services/server.h"
#include "app/sledge-services/store.h"
#include "engine/core/log.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

// A live server on a temporary database of its own, with the process id in the file name so that
// two runs at once do not share it. The member order matters: the store is opened from path and
// the server is built on the store, so they must be declared in that order.
struct BenchServer {
    BenchServer()
        : path(std::filesystem::temp_directory_path() /
               ("bench_services_" + std::to_string(::getpid()) + ".db")),
          store(services::OpenStore(path.string())),
          server(*store, Options()) {
        engine::core::SetConsoleLogLevel(engine::core::LogLevel::Warning);
        // The port is bound before the thread starts, so it is already known when the constructor
        // returns.
        port = server.BindToAnyPort("127.0.0.1");
        thread = std::thread([this] { server.Run(); });
        while (!server.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BenchServer() {
        // Run occupies the thread, so Stop has to come first or join would wait forever.
        server.Stop();
        thread.join();
        // SQLite keeps its write-ahead log and shared memory beside the database under these
        // suffixes; remove just returns false for one that does not exist.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path.string() + suffix);
    }
    static services::ServerOptions Options() {
        services::ServerOptions options;
        options.requestBurst = 1e12;  // the budget would otherwise be what is measured
        return options;
    }
    std::filesystem::path path;
    std::unique_ptr<services::Store> store;
    services::Server server;
    int port = 0;
    std::thread thread;
};

std::string SignUp(httplib::Client& client, const std::string& name) {
    const auto r =
        client.Post("/v1/players", nlohmann::json{{"name", name}}.dump(), "application/json");
    return nlohmann::json::parse(r->body)["token"];
}

void BM_ServicesSave(benchmark::State& state) {
    BenchServer server;
    httplib::Client client("127.0.0.1", server.port);
    client.set_keep_alive(true);
    // Otherwise Nagle's algorithm could hold back small writes, and that wait would be measured.
    client.set_tcp_nodelay(true);
    const std::string token = SignUp(client, "bench");
    const httplib::Headers auth{{"Authorization", "Bearer " + token}};
    // Serialized once, outside the timed loop; the record alone is 8192 characters.
    const std::string body = nlohmann::json{
        {"record", std::string(8 * 1024, 'r')},
        {"description", "Cup 3"},
        {"played_seconds", 3600}}.dump();
    for (auto _ : state) {
        const auto r = client.Put("/v1/save", auth, body, "application/json");
        // An empty result means that the round trip itself failed, so it is tested before the
        // status is read.
        if (!r || r->status != 200) state.SkipWithError("save refused");
    }
    state.counters["requests/s"] =
        benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
// The server works on another thread, so the client's CPU time would miss most of each request;
// wall time also drives the rate counter.
BENCHMARK(BM_ServicesSave)->UseRealTime();

void BM_ServicesLeaderboard(benchmark::State& state) {
    BenchServer server;
    httplib::Client client("127.0.0.1", server.port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    std::string token;
    for (int i = 0; i < 100; ++i) {  // a club's worth of players on one cup
        token = SignUp(client, "player" + std::to_string(i));
        // 37 and 900 share no factor, so the hundred distances all differ and lie in 100 to 999:
        // player 25 gets 100 + 925 % 900 = 125. The last player's token is kept for the reads.
        client.Post("/v1/cups/cup_1/distances", {{"Authorization", "Bearer " + token}},
                    nlohmann::json{{"distance", 100 + (i * 37) % 900}}.dump(), "application/json");
    }
    const httplib::Headers auth{{"Authorization", "Bearer " + token}};
    for (auto _ : state) {
        const auto r = client.Get("/v1/cups/cup_1/leaderboard?by=best", auth);
        if (!r || r->status != 200) state.SkipWithError("read refused");
    }
    state.counters["requests/s"] =
        benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ServicesLeaderboard)->UseRealTime();

}  // namespace
