// The whole game's frame at 1280x720 on an offscreen GL context (Mesa llvmpipe here): a level
// as the game starts it (managers, HUD, music on the null device), ridden by the bot, each frame
// ending with glFinish as a buffer swap would. lvl_01 is the level the README compares; lvl_04
// is the heaviest travel level (the most renderers and the slowest frame). Each at the three
// quality levels: "0" near draw distance, "1" far, "2" far with bloom round what glows.
#include "app/sledge/boot.h"
#include "app/sledge/scenes.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/platform/frame_stats.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "game/core/saving.h"
#include "game/i18n/localization.h"
#include "game/level/autoplay.h"
#include "game/level/ingame_flow.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

namespace {

using namespace engine;

const char* const kLevels[][2] = {{"lvl_01", "01000"}, {"lvl_04", "04080"}};

void Frame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1280, 720);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    core::Engine::Frame(1.0 / 60);
    glFinish();
}

void StartLevel(const char* scene, const char* code, int quality) {
    core::Engine::Reset();
    platform::Screen::width = 1280;
    platform::Screen::height = 720;
    platform::Screen::hasDisplay = true;
    core::SceneManager::deterministicLoads = true;
    game::core::Saving::PrepareData();
    game::core::Saving::setData(game::core::Saving::Player::settings, "qlty",
                                std::to_string(quality));
    game::i18n::Localization::Initialize();
    input::Input::Install();
    anim::Animator::Install();
    sledge_app::RegisterScenes();
    game::core::Saving::setData("lvl", code);
    game::core::Saving::setData("gameData", "01");
    core::SceneManager::sceneLoaded.Add([](core::Scene&) {
        if (game::level::IngameFlow::Instance)
            core::GameObject::Create("AutoPilot")->AddComponent<game::level::AutoPilot>();
    });
    sledge_app::WireSubsystems();
    sledge_app::BuildManagers(false);
    core::SceneManager::LoadScene(scene);
}

void BM_GameFrameWhileRiding(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    static const bool ok = platform::App::OpenHiddenContext(1280, 720);
    if (!ok) {
        state.SkipWithError("no GL context");
        return;
    }
    const auto& level = kLevels[state.range(0)];
    const int quality = static_cast<int>(state.range(1));
    state.SetLabel(std::string(level[0]) + " quality " + std::to_string(quality));
    StartLevel(level[0], level[1], quality);
    for (int i = 0; i < 60 * 8; ++i) Frame();  // past the countdown, riding
    for (auto _ : state) Frame();
    const render::RenderStats& s = render::RenderSystem::Get().stats();
    state.counters["draws"] = s.drawCalls;
    state.counters["visible"] = s.visibleRenderers;
    state.counters["peak_rss_MiB"] = platform::FrameStats::PeakRssMiB();
    core::Engine::Reset();
}
BENCHMARK(BM_GameFrameWhileRiding)
    ->ArgNames({"level", "quality"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
