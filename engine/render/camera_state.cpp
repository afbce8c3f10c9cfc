/*
 * Stateless helpers for the camera rig: damping returns the part of an error to remove, and
 * blending mixes two whole camera states by a weight.
 */
#include "engine/render/camera_state.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {
constexpr float kMinDampTime = 1e-4f;
}

float Damp(float x, float dampTime, float dt) {
    // A step without time removes nothing, even with no damping; the threshold also keeps the
    // division below away from zero.
    if (dampTime < kMinDampTime || dt <= 0) return dt <= 0 ? 0.0f : x;
    // For x = 10, T = 1 and dt = 0.5 this removes 9; a second such step removes 0.9, leaving 0.1.
    return x * (1.0f - std::pow(0.01f, dt / dampTime));
}

glm::vec3 Damp(const glm::vec3& x, const glm::vec3& t, float dt) {
    return {Damp(x.x, t.x, dt), Damp(x.y, t.y, dt), Damp(x.z, t.z, dt)};
}

float BlendWeight(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

CameraState Blend(const CameraState& a, const CameraState& b, float w) {
    CameraState out;
    out.position = glm::mix(a.position, b.position, w);
    out.rotation = glm::slerp(a.rotation, b.rotation, w);
    out.lens.fieldOfView = glm::mix(a.lens.fieldOfView, b.lens.fieldOfView, w);
    out.lens.nearClipPlane = glm::mix(a.lens.nearClipPlane, b.lens.nearClipPlane, w);
    out.lens.farClipPlane = glm::mix(a.lens.farClipPlane, b.lens.farClipPlane, w);
    out.lens.dutch = glm::mix(a.lens.dutch, b.lens.dutch, w);
    return out;
}

float DeltaAngle(float a, float b) {
    // From 350 to 10 the remainder is -340, which becomes 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace engine::render
