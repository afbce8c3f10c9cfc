/*
 * Moves a value or vector toward a target like a damped spring and stops it at the target. The
 * caller keeps velocity between calls, since it is the spring's only memory. Both forms use the
 * same decay factor but limit distance and detect overshoot differently.
 */
#include "engine/core/mathf.h"

namespace engine::core::mathf {

namespace {
// Approximates exp(-x) with a polynomial: x = 1 gives 1 / 2.715, about 0.368.
float Decay(float omega, float dt) {
    const float x = omega * dt;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float e = Decay(omega, dt);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float originalTarget = target;
    target = current - change;
    const float tmp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * tmp) * e;
    float out = target + (change + tmp) * e;
    // Both sides agree when the step reached or passed the real target; clearing velocity keeps
    // the next step from carrying on beyond it.
    if ((originalTarget - current > 0.0f) == (out > originalTarget)) {
        out = originalTarget;
        velocity = 0.0f;
    }
    return out;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& targetIn, glm::vec3& velocity,
                     float smoothTime, float dt, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float e = Decay(omega, dt);
    glm::vec3 change = current - targetIn;
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(change);
    // Scales the whole vector, not each axis, so the direction of travel is kept.
    if (len > maxChange) change *= maxChange / len;
    const glm::vec3 target = current - change;
    const glm::vec3 tmp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * tmp) * e;
    glm::vec3 out = target + (change + tmp) * e;
    if (glm::dot(targetIn - current, out - targetIn) > 0.0f) {
        out = targetIn;
        velocity = glm::vec3(0.0f);
    }
    return out;
}

}  // namespace engine::core::mathf
