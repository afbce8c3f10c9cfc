#pragma once
// A virtual camera: a recipe for where the real camera should be. The body follows the follow
// target at an offset (turned with the target's heading, or in world axes), damping the error
// per axis in the camera's own frame; the aim turns towards the look-at target (led by its
// velocity times the look-ahead time), ignoring errors inside the dead zone and damping yaw
// and pitch; the lens adds the dutch roll. Noise (CameraNoise) and impulses (ImpulseListener)
// on the same object are added on top and never feed back into the damping.
// The CameraBrain updates the virtual cameras and picks the live one by priority.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera_state.h"

#include <vector>

namespace engine::core {
class GameObject;
}

namespace engine::render {

enum class FollowBinding { TargetHeading, World };

class VirtualCamera : public core::Behaviour {
  public:
    int priority = 10;
    glm::vec3 followOffset{0, 2, -5};
    FollowBinding binding = FollowBinding::TargetHeading;
    glm::vec3 bodyDamping{1, 1, 1};    // seconds, per camera axis (x right, y up, z forward)
    glm::vec2 aimDamping{0.5f, 0.5f};  // seconds: horizontal (yaw), vertical (pitch)
    float deadZoneWidth = 0.0f;        // fraction of the screen width where aim holds still
    float lookAheadTime = 0.0f;
    float lookAheadSmoothing = 0.0f;  // seconds of damping on the target's velocity
    Lens lens;

    void SetFollow(core::Transform* target);
    void SetLookAt(core::Transform* target);
    core::Transform* follow() const;
    core::Transform* lookAt() const;

    // One step of the rig; the brain calls it every LateUpdate for enabled cameras.
    void UpdateState(float dt, float aspect);
    const CameraState& state() const { return state_; }
    // The next update snaps to the targets (after a cut or a teleport).
    void InvalidateState() { valid_ = false; }

    void OnEnable() override;
    void OnDisable() override;
    // Enabled virtual cameras, in the order they were enabled.
    static const std::vector<VirtualCamera*>& all();

  private:
    void UpdateBody(float dt);
    void UpdateAim(float dt, float aspect);

    core::Ref<core::GameObject> follow_, lookAt_;
    CameraState state_;
    glm::vec3 rawPosition_{0.0f};  // before noise and impulses
    float yaw_ = 0, pitch_ = 0;
    glm::vec3 lastLookAt_{0.0f}, lookAtVelocity_{0.0f};
    bool valid_ = false;
};

}  // namespace engine::render
