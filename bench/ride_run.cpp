// The ride's cost: a whole headless bot run of the first travel level (its game time reported
// beside the wall time), and one fixed step of that level with the sledge riding, as the ride
// meets it and with every track object of the played part awake at once.
#include "content/levels/level_scenes.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/saving.h"
#include "game/level/autoplay.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/level_scene.h"
#include "game/player/player_flow.h"
#include "game/track/moving.h"
#include "game/track/scenery.h"
#include "game/track/track_assembly.h"
#include "game/track/trap_ice.h"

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

// The played part's objects, whatever the sledge has reached.
template <class T>
std::vector<T*> Active() {
    std::vector<T*> out;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        for (T* t : root->GetComponentsInChildren<T>(false)) out.push_back(t);
    return out;
}

// Every rolling object rolls, every car drives, every vehicle crosses, every ice trap is up and
// every animal, helicopter and turning part is in view.
void WakeEverything(engine::physics::Collider& sledge) {
    using namespace game::track;
    for (DynamicMove* d : Active<DynamicMove>()) {
        d->Restore();
        d->OnTriggerEnter(sledge);
    }
    for (CarMove* c : Active<CarMove>()) {
        c->Restore();
        c->Begin();
    }
    for (objectMove* v : Active<objectMove>()) v->Go();
    for (TrapIce* t : Active<TrapIce>()) {
        t->Restore();
        t->Show();
    }
    for (AnimalMove* a : Active<AnimalMove>()) a->SetVisible(true);
    for (Helicopter* h : Active<Helicopter>()) h->OnBecameVisible();
    for (Rotation* r : Active<Rotation>()) r->OnBecameVisible();
}

void BM_OneFixedStepWithEveryTrackObjectAwake(benchmark::State& state) {
    StartLevel();
    for (int i = 0; i < 60 * 10; ++i) Engine::Frame(1.0 / 60);  // riding by now
    auto* body = game::player::PlayerFlow::Instance->body();
    auto* sledge = body->gameObject().GetComponent<engine::physics::Collider>();
    WakeEverything(*sledge);
    int steps = 0;
    for (auto _ : state) {
        // Rolling objects break after 6 s (182 steps) and traps after 15 s: wake them again.
        if (++steps % 150 == 0) {
            state.PauseTiming();
            WakeEverything(*sledge);
            state.ResumeTiming();
        }
        Engine::RunFixedStep();
    }
    int rolling = 0;
    for (auto* d : Active<game::track::DynamicMove>()) rolling += d->isRun;
    state.counters["rolling"] = rolling;
    state.counters["cars"] = static_cast<double>(Active<game::track::CarMove>().size());
    state.counters["traps"] = static_cast<double>(Active<game::track::TrapIce>().size());
    Engine::Reset();
}
BENCHMARK(BM_OneFixedStepWithEveryTrackObjectAwake)->Unit(benchmark::kMicrosecond);

}  // namespace
