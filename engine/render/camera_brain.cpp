/*
 * Each step picks a virtual camera, updates the enabled ones, then copies or blends their states
 * into state_, which Apply writes to the transform and the Camera beside it. The pick comes before
 * the updates so that on a hard cut the new camera is invalidated before its state is computed.
 */
#include "engine/render/camera_brain.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/virtual_camera.h"

namespace engine::render {

float CameraBrain::blendWeight() const {
    return blending_ ? BlendWeight(blendElapsed_ / blendTime_) : 1.0f;
}

void CameraBrain::LateUpdate() {
    ManualUpdate(core::Time::deltaTime);
}

void CameraBrain::ManualUpdate(float dt) {
    Camera* camera = GetComponent<Camera>();
    const float aspect = camera ? camera->aspect() : 16.0f / 9.0f;

    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : VirtualCamera::all())
        if (v->isActiveAndEnabled() && (!best || v->priority >= best->priority)) best = v;

    if (best != live_.get()) {
        if (live_ && defaultBlend > 0) {
            // state_ still holds the pose shown last step, so the blend starts without a jump.
            fromState_ = state_;
            from_ = blending_ ? nullptr : live_.get();  // an interrupted blend freezes its pose
            blending_ = true;
            blendTime_ = defaultBlend;
            blendElapsed_ = 0;
        } else {
            blending_ = false;
            if (best) best->InvalidateState();
        }
        live_ = best;
    }

    // Loops over a copy, so an update that changes the list cannot break the iteration.
    for (VirtualCamera* v : std::vector<VirtualCamera*>(VirtualCamera::all()))
        if (v->isActiveAndEnabled()) v->UpdateState(dt, aspect);

    if (!live_) return;
    if (blending_) {
        blendElapsed_ += dt;
        // Follows the outgoing camera while it lives and is enabled; otherwise the last fromState_
        // stays.
        if (VirtualCamera* f = from_.get(); f && f->isActiveAndEnabled()) fromState_ = f->state();
        // With a 2 s blend and 0.5 s elapsed, t is 0.25 and the weight 0.156.
        state_ = Blend(fromState_, live_->state(), BlendWeight(blendElapsed_ / blendTime_));
        if (blendElapsed_ >= blendTime_) blending_ = false;
    } else {
        state_ = live_->state();
    }
    Apply();
}

void CameraBrain::Apply() {
    transform().SetPositionAndRotation(state_.position, state_.rotation);
    if (Camera* camera = GetComponent<Camera>()) {
        camera->fieldOfView = state_.lens.fieldOfView;
        camera->nearClipPlane = state_.lens.nearClipPlane;
        camera->farClipPlane = state_.lens.farClipPlane;
    }
}

}  // namespace engine::render
