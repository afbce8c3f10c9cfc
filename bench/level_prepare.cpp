// The worker-thread half of loading a level scene: read the file, lay out tracks, ground meshes
// and placements. Budget: well under 0.3 s for the largest scene.
#include "content/levels/level_layout.h"
#include "engine/platform/paths.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PrepareLevel(benchmark::State& state, const char* name) {
    std::string path =
        engine::platform::Paths::Content(std::string("levels/") + name + ".json").string();
    for (auto _ : state) {
        auto loaded = content::levels::LoadLevelDefinition(path);
        if (!loaded.level) {
            state.SkipWithError(loaded.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(content::levels::LayOut(*loaded.level));
    }
}
BENCHMARK_CAPTURE(BM_PrepareLevel, training, "lvl_training")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrepareLevel, travel_three_parts, "lvl_03")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrepareLevel, endless, "lvl_endless_01")->Unit(benchmark::kMillisecond);

}  // namespace
