// Frame time of the render demo at 1280x720 on an offscreen GL context (Mesa llvmpipe here),
// with the post effects off and on. Each frame ends with glFinish, as a buffer swap would.
#include "content/demos/render_demo.h"
#include "engine/core/core.h"
#include "engine/platform/app.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

namespace {

void Frame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1280, 720);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    engine::core::Engine::Frame(1.0 / 60);
    glFinish();
}

void BM_RenderDemoFrame(benchmark::State& state) {
    static const bool ok = engine::platform::App::OpenHiddenContext(1280, 720);
    if (!ok) {
        state.SkipWithError("no GL context");
        return;
    }
    using namespace engine;
    core::Engine::Reset();
    platform::Screen::width = 1280;
    platform::Screen::height = 720;
    platform::Screen::hasDisplay = true;
    content::demos::RegisterRenderDemo();
    core::SceneManager::LoadScene("render-demo");
    render::Camera* camera = render::Camera::main();
    camera->bloom = state.range(0) != 0;
    camera->allowMSAA = state.range(1) != 0;
    for (int i = 0; i < 10; ++i) Frame();  // shaders compiled, buffers made
    for (auto _ : state) Frame();
    const render::RenderStats& s = render::RenderSystem::Get().stats();
    state.counters["draws"] = s.drawCalls;
    state.counters["particles"] = s.particles;
    core::Engine::Reset();
}

BENCHMARK(BM_RenderDemoFrame)
    ->ArgNames({"bloom", "msaa"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
