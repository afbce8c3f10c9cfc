#pragma once
// The one random source of the game, seedable so that a headless run repeats exactly.
#include <cstdint>

namespace engine::core {

struct Random {
    static void InitState(uint64_t seed);
    static int Range(int min, int max);        // uniform in [min, max); min when max <= min
    static float Range(float min, float max);  // uniform in [min, max]
    static float value();                      // uniform in [0, 1]
};

}  // namespace engine::core
