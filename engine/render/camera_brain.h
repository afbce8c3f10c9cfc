#pragma once
// Drives the Camera on its object from the virtual cameras: every LateUpdate (after the game
// has moved everything) it updates the enabled virtual cameras, takes the one of highest
// priority (the most recently enabled on a tie) as live, and blends to a new live camera over
// `defaultBlend` seconds (0: a hard cut, which also snaps the new camera to its targets).
// A blend interrupted by another change starts from the pose shown at that moment.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera_state.h"

namespace engine::render {

class VirtualCamera;

class CameraBrain : public core::Behaviour {
  public:
    float defaultBlend = 2.0f;

    VirtualCamera* activeVirtualCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    float blendWeight() const;  // eased, 1 when not blending
    const CameraState& state() const { return state_; }

    void LateUpdate() override;
    void ManualUpdate(float dt);  // one rig step (LateUpdate with the frame's dt)

  private:
    void Apply();

    core::Ref<VirtualCamera> live_, from_;
    CameraState state_, fromState_;
    bool blending_ = false;
    float blendTime_ = 0, blendElapsed_ = 0;
};

}  // namespace engine::render
