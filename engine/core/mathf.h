#pragma once
// Small numeric helpers shared by the game: clamping, interpolation and the critically damped
// "smooth-damp" spring (Game Programming Gems 4, 1.10) used for every smoothed value.
#include <glm/glm.hpp>

#include <algorithm>
#include <limits>

namespace engine::core::mathf {

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline float SmoothStep(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = std::numeric_limits<float>::infinity());
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float dt,
                     float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace engine::core::mathf
