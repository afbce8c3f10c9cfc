/*
 * Sums channels of hashed gradient noise into one offset per axis, sampled at the component's own
 * clock. Nothing random is stored: the same time, seed and profile give the same shake.
 */
#include "engine/render/camera_noise.h"

#include <cmath>
#include <cstdint>

namespace engine::render {

namespace {
float Gradient(int64_t cell, int seed) {
    uint32_t h =
        static_cast<uint32_t>(cell) * 0x9E3779B1u ^ static_cast<uint32_t>(seed) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // The low 16 bits map 0 to -1 and 65535 to +1.
    return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;
}
}  // namespace

float SmoothNoise(float t, int seed) {
    const float cell = std::floor(t);
    const float f = t - cell;
    const auto c = static_cast<int64_t>(cell);
    const float a = Gradient(c, seed) * f;
    const float b = Gradient(c + 1, seed) * (f - 1.0f);
    const float s = f * f * f * (f * (f * 6 - 15) + 10);
    // At whole t the result is 0; halfway through a cell it is half the difference of the two
    // gradients, hence at most 1 in size.
    return (a + (b - a) * s) * 2.0f;
}

NoiseProfile NoiseProfile::Handheld() {
    NoiseProfile p;
    p.position = {
        {{{0.4f, 0.04f}, {1.3f, 0.015f}}, {{0.5f, 0.03f}, {1.7f, 0.01f}}, {{0.3f, 0.02f}}}};
    p.rotation = {{{{0.35f, 0.3f}, {1.1f, 0.1f}}, {{0.25f, 0.35f}, {0.9f, 0.1f}}, {{0.2f, 0.15f}}}};
    return p;
}

glm::vec3 CameraNoise::Sum(const std::array<std::vector<NoiseChannel>, 3>& axes,
                           int seedBase) const {
    glm::vec3 out(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // Axes start 16 seeds apart, so up to 16 channels on an axis share no curve with the next
        // axis.
        int seed = seedBase + axis * 16;
        for (const NoiseChannel& ch : axes[static_cast<size_t>(axis)])
            out[axis] += SmoothNoise(time_ * ch.frequency, seed++) * ch.amplitude;
    }
    return out * amplitudeGain;
}

glm::vec3 CameraNoise::positionOffset() const {
    return Sum(profile.position, 1);
}
glm::vec3 CameraNoise::rotationOffset() const {
    return Sum(profile.rotation, 101);
}

}  // namespace engine::render
