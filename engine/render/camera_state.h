#pragma once
// The pure math of the camera rig: a camera state (pose and lens), damping and blending.
// Damping with time T over a step dt removes x * (1 - 0.01^(dt/T)) of an error x, so 1 % is
// left after T whatever the frame rate; T near 0 removes all of it. Blends ease with
// 3t^2 - 2t^3: position and lens are lerped, rotation slerped.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::render {

struct Lens {
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float dutch = 0.0f;  // roll about the view axis, degrees
};

struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    Lens lens;
};

// The part of x removed this step.
float Damp(float x, float dampTime, float dt);
glm::vec3 Damp(const glm::vec3& x, const glm::vec3& dampTime, float dt);
float BlendWeight(float t);  // t clamped to 0..1
CameraState Blend(const CameraState& from, const CameraState& to, float weight);
// Signed smallest difference b - a in degrees, in -180..180.
float DeltaAngle(float a, float b);

}  // namespace engine::render
