// The record store's hot paths: a read and a write on the longest player section (sledgeStat,
// last key, so the lookup scans it all) and a whole saveData into a real store file.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "game/core/saving.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using game::core::Saving;

namespace {

void Prepare() {
    engine::core::SetConsoleLogLevel(engine::core::LogLevel::Error);
    engine::core::Engine::Reset();
    Saving::LoadPlayerRecord(Saving::DefaultPlayerRecord());
    Saving::prepareStaticData();
}

void GetDataLongestSection(benchmark::State& state) {
    Prepare();
    for (auto _ : state)
        benchmark::DoNotOptimize(Saving::getData(Saving::Player::sledgeStat, "11"));
}
BENCHMARK(GetDataLongestSection);

void SetDataLongestSection(benchmark::State& state) {
    Prepare();
    bool flip = false;
    for (auto _ : state) {
        Saving::setData(Saving::Player::sledgeStat, "11", (flip = !flip) ? "2100000" : "0000000");
    }
}
BENCHMARK(SetDataLongestSection);

// A save as the frame pays for it (the record handed to the store's writer) and as the player
// waits for it (until the commit and the backup are on the disk).
void SaveData(benchmark::State& state, bool untilOnDisk) {
    Prepare();
    const auto dir = std::filesystem::temp_directory_path() / "sledge-bench-record";
    std::filesystem::create_directories(dir);
    engine::platform::KeyValueStore store;
    store.Open((dir / "store.db").string());
    Saving::UseStore(&store);
    int gifts = 0;
    for (auto _ : state) {
        Saving::setData(Saving::Player::player, "gifts", std::to_string(++gifts));
        Saving::saveData(false);
        if (!untilOnDisk) state.PauseTiming();
        Saving::Flush();  // each save its own commit
        if (!untilOnDisk) state.ResumeTiming();
    }
    Saving::UseStore(nullptr);
    store.Close();
    std::filesystem::remove_all(dir);
}
void SaveDataOnTheFrame(benchmark::State& state) {
    SaveData(state, false);
}
void SaveDataEndToEnd(benchmark::State& state) {
    SaveData(state, true);
}
BENCHMARK(SaveDataOnTheFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveDataEndToEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
