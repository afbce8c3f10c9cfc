// What the game-services client costs the game's frame while a request is on its way: the
// request runs on a worker, so a frame only asks whether it has ended. The server here answers
// the sign-in at once and holds every other request until the benchmark is over.
#include "engine/core/core.h"
#include "engine/core/log.h"
#include "engine/platform/game_services.h"
#include "engine/platform/http.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/paths.h"
#include "engine/platform/settings.h"
#include "game/core/saving.h"
#include "game/economy/achieve_manager.h"
#include "game/services/service_manager.h"
#include "game/services/services_account.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using game::services::ServiceManager;

struct HeldServer {
    HeldServer() {
        server.Get("/v1/me", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"id":1,"name":"bench"})", "application/json");
        });
        const auto hold = [this](const httplib::Request&, httplib::Response& r) {
            while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            r.status = 503;
        };
        server.Post(".*", hold);
        server.Get(".*", hold);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HeldServer() {
        released = true;
        server.stop();
        thread.join();
    }
    httplib::Server server;
    std::atomic<bool> released{false};
    int port = 0;
    std::thread thread;
};

// A signed-in game on a data folder of its own.
struct SignedInGame {
    explicit SignedInGame(int port)
        : dir(std::filesystem::temp_directory_path() /
              ("bench_services_client_" + std::to_string(::getpid()))) {
        using namespace engine::platform;
        engine::core::SetConsoleLogLevel(engine::core::LogLevel::Warning);
        engine::core::Engine::Reset();
        std::filesystem::create_directories(dir);
        Paths::SetDataDir(dir);
        KeyValueStore::Main().Open((dir / "store.db").string());
        Settings::Set(ServiceManager::kServerSetting, "http://127.0.0.1:" + std::to_string(port));
        game::services::ServicesAccount::Store(game::services::ServicesAccount::File(),
                                               {1, "bench", std::string(64, 'a')});
        game::core::Saving::PrepareData();
        game::economy::AchieveManager::Prepare();
        manager = engine::core::GameObject::Create("Managers")->AddComponent<ServiceManager>();
        manager->InitializeServices();
        manager->GameServiceLogin(true);
        while (!ServiceManager::UserLogin) Frame();
    }
    ~SignedInGame() {
        engine::core::Engine::Reset();
        engine::platform::KeyValueStore::Main().Close();
        std::filesystem::remove_all(dir);
    }
    static void Frame() {
        engine::platform::Http::Poll();
        engine::core::Engine::Frame(1.0 / 60.0);
    }
    std::filesystem::path dir;
    ServiceManager* manager = nullptr;
};

// The frame of a game whose only behaviour is the service manager: with nothing to send, and
// with an upload held by the server.
void BM_ServicesFrame(benchmark::State& state) {
    HeldServer server;
    {
        SignedInGame game(server.port);
        if (state.range(0) == 1) {
            engine::platform::GameServices::Current().UnlockAchievement("achievement_newcomer",
                                                                        nullptr);
            while (!game.manager->Sending()) SignedInGame::Frame();
        }
        for (auto _ : state) SignedInGame::Frame();
        state.SetLabel(state.range(0) == 1 ? "a request in flight" : "nothing to send");
        server.released = true;
    }
}
BENCHMARK(BM_ServicesFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The frame in which the results report the five statistics' leaderboards: the queue is
// written to the store once, at the frame's end.
void BM_ServicesReportsInAFrame(benchmark::State& state) {
    HeldServer server;
    {
        SignedInGame game(server.port);
        int64_t score = 0;
        const char* boards[] = {"leaderboard_destroyed_objects", "leaderboard_gifts_collected",
                                "leaderboard_in_air", "leaderboard_wins",
                                "leaderboard_total_distance"};
        for (auto _ : state) {
            ++score;
            for (const char* board : boards)
                engine::platform::GameServices::Current().ReportScore(board, score, nullptr);
            SignedInGame::Frame();
        }
        server.released = true;
    }
}
BENCHMARK(BM_ServicesReportsInAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
