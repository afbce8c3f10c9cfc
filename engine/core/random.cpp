/*
 * Keeps one global generator state that each draw advances, so the same seed and order of calls
 * repeat the same numbers. The state has no lock, so concurrent draws would race.
 */
#include "engine/core/random.h"

namespace engine::core {

namespace {
// splitmix64-seeded xoshiro256**: fast, well distributed, identical on every platform.
uint64_t g_s[4];

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
uint64_t Next() {
    const uint64_t result = Rotl(g_s[1] * 5, 7) * 9;
    const uint64_t t = g_s[1] << 17;
    g_s[2] ^= g_s[0];
    g_s[3] ^= g_s[1];
    g_s[1] ^= g_s[2];
    g_s[0] ^= g_s[3];
    g_s[2] ^= t;
    g_s[3] = Rotl(g_s[3], 45);
    return result;
}
// Seeds at static initialisation, because an all-zero state would yield only zeros.
struct Seeder {
    Seeder() { Random::InitState(1); }
} g_seeder;
}  // namespace

void Random::InitState(uint64_t seed) {
    // SplitMix advances seed by reference, so the four words differ.
    for (auto& s : g_s) s = SplitMix(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-shift: unbiased enough for game draws, and branch-free.
    const uint64_t r = Next() >> 32;
    // For min 3, max 7 and r = 2^31, span is 4, the shift gives 2 and the result is 5.
    return static_cast<int>(min + static_cast<int64_t>((r * span) >> 32));
}

float Random::value() {
    return static_cast<float>((Next() >> 40) / static_cast<double>((1u << 24) - 1));
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace engine::core
