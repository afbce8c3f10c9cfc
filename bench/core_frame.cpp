// Costs of the frame loop's own bookkeeping: updating many behaviours, keeping many timed
// calls pending, and one store save.
#include "engine/core/core.h"
#include "engine/platform/key_value_store.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

using namespace engine::core;

namespace {

// One float addition per update, so the measured time is mostly the engine's own. The timed-call
// benchmarks also use it as the host for Invoke.
struct Spinner : Behaviour {
    float angle = 0;
    void Update() override { angle += Time::deltaTime; }
};

void BM_Update10kBehaviours(benchmark::State& state) {
    Engine::Reset();
    // With 1/60 s frames, a 1 s fixed step falls due only about once in sixty frames.
    Time::fixedDeltaTime = 1.0f;  // measure Update alone
    for (int i = 0; i < 10000; ++i) GameObject::Create("s")->AddComponent<Spinner>();
    Engine::Frame(1.0 / 60);  // run the Starts
    for (auto _ : state) Engine::Frame(1.0 / 60);
    Engine::Reset();
}
BENCHMARK(BM_Update10kBehaviours)->Unit(benchmark::kMicrosecond);

void BM_Frame10kPendingTimedCalls(benchmark::State& state) {
    Engine::Reset();
    Time::fixedDeltaTime = 1.0f;
    auto* host = GameObject::Create("host")->AddComponent<Spinner>();
    // Each call has its own name, and the earliest is 1e6 s away, some 60 million frames, so none
    // comes due while the loop runs.
    for (int i = 0; i < 10000; ++i) host->Invoke("later" + std::to_string(i), 1e6 + i, [] {});
    for (auto _ : state) Engine::Frame(1.0 / 60);
    Engine::Reset();
}
BENCHMARK(BM_Frame10kPendingTimedCalls)->Unit(benchmark::kMicrosecond);

void BM_Schedule10kTimedCallsAndFireThem(benchmark::State& state) {
    Engine::Reset();
    auto* host = GameObject::Create("host")->AddComponent<Spinner>();
    for (auto _ : state) {
        // Delays run from 0 to 0.009 s, all shorter than the 0.02 s frame below, so each batch
        // comes due in its own iteration instead of piling up.
        for (int i = 0; i < 10000; ++i) host->Invoke("c", 0.001 * (i % 10), [] {});
        Engine::Frame(0.02);
    }
    Engine::Reset();
}
BENCHMARK(BM_Schedule10kTimedCallsAndFireThem)->Unit(benchmark::kMillisecond);

void BM_Save10kBText(benchmark::State& state) {
    // The process id keeps runs at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("bench_kv_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    engine::platform::KeyValueStore store;
    store.Open((dir / "store.db").string());
    std::string text(10 * 1024, 'x');
    int n = 0;
    for (auto _ : state) {
        // Overwrites one byte per save, so the length stays at 10 KiB: n = 27 puts 'b' at index
        // 27.
        text[n % text.size()] = static_cast<char>('a' + n % 26);
        ++n;
        store.SetString("playerData", text);
        store.Save();
    }
    // Close the store before its directory is deleted.
    store.Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Save10kBText)->Unit(benchmark::kMillisecond);

}  // namespace
