// Costs of building models in code: a whole player (sledge with its hidden details, animal,
// rider), a broken sledge, and a roadside pine, as a level or the garage builds them.
#include "content/models/animals.h"
#include "content/models/rider.h"
#include "content/models/scenery.h"
#include "content/models/sledges.h"
#include "engine/core/core.h"

#include <benchmark/benchmark.h>

using namespace engine::core;
using namespace content::models;

namespace {

void BM_BuildPlayer(benchmark::State& state) {
    Engine::Reset();
    int id = 0;
    for (auto _ : state) {
        GameObject* sledge = BuildSledge(id % 12, id % 7, nullptr);
        BuildAnimal(id % 7, 0, &sledge->FindChild("seat_animal")->transform());
        BuildRider(&sledge->FindChild("seat_rider")->transform());
        GameObject::DestroyImmediate(sledge);
        ++id;
    }
    Engine::Reset();
}
BENCHMARK(BM_BuildPlayer)->Unit(benchmark::kMicrosecond);

void BM_BuildBrokenSledge(benchmark::State& state) {
    Engine::Reset();
    int id = 0;
    for (auto _ : state) GameObject::DestroyImmediate(BuildBrokenSledge(id++ % 12, 0, nullptr));
    Engine::Reset();
}
BENCHMARK(BM_BuildBrokenSledge)->Unit(benchmark::kMicrosecond);

void BM_BuildTree(benchmark::State& state) {
    Engine::Reset();
    int id = 0;
    for (auto _ : state) GameObject::DestroyImmediate(BuildTree(id++ % kTreeVariants, nullptr));
    Engine::Reset();
}
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMicrosecond);

}  // namespace
