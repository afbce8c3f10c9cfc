// The ride's cost: a whole headless bot run of the first travel level (its game time reported
// beside the wall time), and one fixed step of that level with the sledge riding.
#include "content/levels/level_scenes.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "game/core/saving.h"
#include "game/level/autoplay.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/level_scene.h"
#include "game/track/track_assembly.h"

#include <benchmark/benchmark.h>

using namespace engine::core;

namespace {

bool g_ended = false;

void StartLevel() {
    Engine::Reset();
    engine::input::Input::Install();
    engine::anim::Animator::Install();
    SceneManager::deterministicLoads = true;
    content::levels::RegisterLevelScenes();
    game::level::InstallLevelAssembly();
    game::track::InstallTrackObjects();
    game::core::Saving::PrepareData();
    game::core::Saving::setData("lvl", "01000");
    game::core::Saving::setData("gameData", "01");
    g_ended = false;
    game::level::GameResults::onShow = [](bool, game::level::GameResults::ResultStatus) {
        g_ended = true;
    };
    SceneManager::LoadScene("lvl_01");
    Time::fixedDeltaTime = Time::maximumDeltaTime = 0.033f;
    GameObject::Create("AutoPilot")->AddComponent<game::level::AutoPilot>();
}

void BM_WholeBotRunOfTheFirstTravelLevel(benchmark::State& state) {
    double gameSeconds = 0;
    for (auto _ : state) {
        StartLevel();
        for (int i = 0; i < 60 * 150 && !g_ended; ++i) Engine::Frame(1.0 / 60);
        gameSeconds = Time::time;
    }
    state.counters["game_s"] = gameSeconds;
    Engine::Reset();
}
BENCHMARK(BM_WholeBotRunOfTheFirstTravelLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OneFixedStepWhileRiding(benchmark::State& state) {
    StartLevel();
    for (int i = 0; i < 60 * 10; ++i) Engine::Frame(1.0 / 60);  // riding by now
    for (auto _ : state) Engine::RunFixedStep();
    Engine::Reset();
}
BENCHMARK(BM_OneFixedStepWhileRiding)->Unit(benchmark::kMicrosecond);

}  // namespace
