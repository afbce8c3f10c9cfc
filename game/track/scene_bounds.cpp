/*
 * Keeps one live FlareObject and one live PhysicBounds reachable through their static `Instance`,
 * set in Awake and cleared in OnDestroy or on an engine reset. The flare gets a raycast as its
 * occlusion test and its camera through UpdateCamera, while Bounds works out the physics box on
 * request.
 */
#include "game/track/scene_bounds.h"

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"

namespace game::track {

using namespace engine::core;

namespace {
OnReset g_reset([] {
    FlareObject::Instance = nullptr;
    PhysicBounds::Instance = nullptr;
});

// Hills hide the sun: the flare shows only with a clear line from the camera to it.
bool HiddenByGround(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 way = to - from;
    engine::physics::RaycastHit hit;
    return engine::physics::Physics::Raycast(from, glm::normalize(way), 400, 1, hit);
}
}  // namespace

void FlareObject::Awake() {
    Instance = this;
    flare = GetComponent<engine::render::LensFlare>();
    if (!flare) flare = gameObject().AddComponent<engine::render::LensFlare>();
    flare->occluded = HiddenByGround;
}

void FlareObject::OnDestroy() {
    // The check matters when a newer object has already taken `Instance`: the old one's
    // destruction must not clear it.
    if (Instance == this) Instance = nullptr;
}

void FlareObject::UpdateCamera() {
    if (flare) flare->SetCamera(engine::render::Camera::main());
}

void PhysicBounds::Awake() {
    Instance = this;
}

void PhysicBounds::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

PhysicBounds::Box PhysicBounds::Bounds() {
    if (!Instance) return {};
    auto* box = Instance->GetComponent<engine::physics::BoxCollider>();
    if (!box) return {};
    const Transform& t = Instance->transform();
    // Half the size is scaled to world units: a size of 10 at scale 2 gives 10 to each side of the
    // centre.
    const glm::vec3 half = box->size() * 0.5f * t.lossyScale();
    const glm::vec3 centre = t.TransformPoint(box->center());
    return {centre - half, centre + half};
}

}  // namespace game::track
