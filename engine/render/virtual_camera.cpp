/*
 * Each step moves the body, turns the aim from the new position, writes that pose to the transform
 * and then builds state_ from it with dutch, noise and impulses added. While valid_ is false, as
 * after enabling, both halves jump to their targets instead of damping towards them. The list of
 * enabled cameras holds plain pointers that OnEnable adds and OnDisable removes.
 */
#include "engine/render/virtual_camera.h"

#include "engine/core/game_object.h"
#include "engine/render/camera_noise.h"
#include "engine/render/impulse.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {
std::vector<VirtualCamera*> g_enabled;

core::Transform* TransformOf(const core::Ref<core::GameObject>& o) {
    return o ? &o->transform() : nullptr;
}
}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::all() {
    return g_enabled;
}

void VirtualCamera::OnEnable() {
    g_enabled.push_back(this);
    valid_ = false;
}

void VirtualCamera::OnDisable() {
    std::erase(g_enabled, this);
}

// Leaves valid_ alone, so a running camera glides to its new follow target, whereas SetLookAt
// makes the next step snap, body included.
void VirtualCamera::SetFollow(core::Transform* t) {
    follow_ = t ? &t->gameObject() : nullptr;
}
void VirtualCamera::SetLookAt(core::Transform* t) {
    lookAt_ = t ? &t->gameObject() : nullptr;
    // Without this the distance between the old and the new target would be read as velocity in
    // UpdateAim.
    valid_ = false;
}
core::Transform* VirtualCamera::follow() const {
    return TransformOf(follow_);
}
core::Transform* VirtualCamera::lookAt() const {
    return TransformOf(lookAt_);
}

void VirtualCamera::UpdateState(float dt, float aspect) {
    if (!valid_) {
        const glm::vec3 e = core::QuatToEuler(transform().rotation());
        pitch_ = e.x;
        yaw_ = e.y;
        rawPosition_ = transform().position();
    }
    // The body goes first because the aim is measured from rawPosition_; valid_ is set after both,
    // since both test it.
    UpdateBody(dt);
    UpdateAim(dt, aspect);
    valid_ = true;
    // Without a target the next step reads this pose back, so noise or impulses written here would
    // pile up.
    transform().SetPositionAndRotation(rawPosition_, core::EulerToQuat({pitch_, yaw_, 0}));

    state_.lens = lens;
    state_.rotation = core::EulerToQuat({pitch_, yaw_, lens.dutch});
    state_.position = rawPosition_;
    if (auto* noise = GetComponent<CameraNoise>(); noise && noise->enabled()) {
        noise->Advance(dt);
        state_.position += state_.rotation * noise->positionOffset();
        state_.rotation = state_.rotation * core::EulerToQuat(noise->rotationOffset());
    }
    if (auto* ear = GetComponent<ImpulseListener>(); ear && ear->enabled())
        state_.position += Impulses::DisplacementAt(rawPosition_, ear->channelMask) * ear->gain;
}

void VirtualCamera::UpdateBody(float dt) {
    core::Transform* target = follow();
    if (!target) {
        rawPosition_ = transform().position();
        return;
    }
    glm::vec3 offset = followOffset;
    if (binding == FollowBinding::TargetHeading) {
        const glm::vec3 f = target->forward();
        // Uses only the horizontal part of forward, so a target's pitch does not swing the camera.
        // Facing +x gives 90 degrees and turns the offset (0, 2, -5) into (-5, 2, 0).
        const float heading = std::atan2(f.x, f.z);
        offset = glm::angleAxis(heading, glm::vec3(0, 1, 0)) * offset;
    }
    const glm::vec3 desired = target->position() + offset;
    if (!valid_) {
        rawPosition_ = desired;
        return;
    }
    // Damp in the camera's frame, so "z" is always the distance behind, "x" the side slip.
    const glm::quat frame = core::EulerToQuat({pitch_, yaw_, 0});
    const glm::vec3 local = glm::inverse(frame) * (desired - rawPosition_);
    rawPosition_ += frame * Damp(local, bodyDamping, dt);
}

void VirtualCamera::UpdateAim(float dt, float aspect) {
    core::Transform* target = lookAt();
    if (!target) {
        // With no target at all the angles come from the transform, so other code can turn the
        // camera; with only a follow target they stay as they are.
        if (!follow()) {
            const glm::vec3 e = core::QuatToEuler(transform().rotation());
            pitch_ = e.x;
            yaw_ = e.y;
        }
        return;
    }
    const glm::vec3 point = target->position();
    // The first step has no earlier point to compare with, and a zero dt would divide by zero;
    // both restart the velocity at zero.
    if (valid_ && dt > 0) {
        const glm::vec3 velocity = (point - lastLookAt_) / dt;
        lookAtVelocity_ += Damp(velocity - lookAtVelocity_, glm::vec3(lookAheadSmoothing), dt);
    } else {
        lookAtVelocity_ = glm::vec3(0.0f);
    }
    lastLookAt_ = point;
    const glm::vec3 dir = point + lookAtVelocity_ * lookAheadTime - rawPosition_;
    // A target at the camera's own position gives no direction, so the angles are kept.
    if (glm::length(dir) < 1e-5f) return;
    const float wantYaw = glm::degrees(std::atan2(dir.x, dir.z));
    // Negated because positive pitch looks down: a direction of (0, -1, 1) gives 45 degrees.
    const float wantPitch = glm::degrees(-std::atan2(dir.y, glm::length(glm::vec2(dir.x, dir.z))));
    if (!valid_) {
        yaw_ = wantYaw;
        pitch_ = wantPitch;
        return;
    }
    float dYaw = DeltaAngle(yaw_, wantYaw);
    const float vHalf = glm::radians(lens.fieldOfView) * 0.5f;
    const float hFov = glm::degrees(2.0f * std::atan(std::tan(vHalf) * aspect));
    // With a horizontal view of 90 degrees and a dead zone of 0.2 this is 9: a yaw error of 15
    // leaves 6 to damp, an error of 5 leaves none.
    const float halfDead = std::clamp(deadZoneWidth, 0.0f, 2.0f) * hFov * 0.5f;
    dYaw = std::abs(dYaw) <= halfDead ? 0.0f : dYaw - std::copysign(halfDead, dYaw);
    yaw_ += Damp(dYaw, aimDamping.x, dt);
    pitch_ += Damp(DeltaAngle(pitch_, wantPitch), aimDamping.y, dt);
}

}  // namespace engine::render
