// Cost of the animation phase: many looping two-track animators (a screen's worth of pulsing
// badges and buttons), sampled and written every frame.
#include "engine/anim/animator.h"
#include "engine/core/core.h"

#include <benchmark/benchmark.h>

using namespace engine::core;
using namespace engine::anim;

namespace {

// Builds a controller with one layer and one state, playing a clip of two three-component tracks.
std::shared_ptr<AnimController> Pulse() {
    auto clip = std::make_shared<AnimClip>();
    clip->name = "pulse";
    clip->duration = 1;
    clip->loop = true;
    // Linear keys put the scale at 0.25 s halfway from 1 to 1.1, so 1.05. Scale ends where it
    // began, while position jumps from 1 back to 0 at the loop.
    clip->tracks = {
        {"",
         "scale",
         3,
         Interpolation::Linear,
         {{0, glm::vec4(1)}, {0.5f, glm::vec4(1.1f)}, {1, glm::vec4(1)}}},
        {"", "position", 3, Interpolation::Linear, {{0, glm::vec4(0)}, {1, glm::vec4(1)}}}};
    clip->events = {{1, "end"}};
    auto c = std::make_shared<AnimController>();
    AnimLayer layer;
    layer.states = {{"pulse", clip, 1, true}};
    c->layers.push_back(layer);
    return c;
}

void BM_Animate(benchmark::State& state) {
    Engine::Reset();
    Animator::Install();
    // Built once and handed to each animator, so building the clip stays out of the timed loop.
    auto controller = Pulse();
    for (int i = 0; i < state.range(0); ++i)
        GameObject::Create("badge")->AddComponent<Animator>()->SetController(controller);
    // Sixty of these steps cover one loop of the one-second clip.
    for (auto _ : state) Engine::Frame(1.0 / 60);
    Engine::Reset();
}
BENCHMARK(BM_Animate)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
