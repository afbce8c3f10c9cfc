/*
 * Holds the gravity and layer matrix shared by all physics worlds, and spreads queries over the
 * worlds of the loaded scenes. Worlds are not told about matrix changes: a version counter rises,
 * and each world compares it at its next step. A ray cast keeps the nearest hit of all worlds.
 * RayRegion gathers candidates per world once and then casts many rays against those lists,
 * falling back to the full cast when a ray leaves its box.
 */
#include "engine/physics/physics.h"

#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <array>

namespace engine::physics {

namespace {
constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
glm::vec3 g_gravity = kDefaultGravity;
std::array<unsigned, Physics::kLayerCount> g_rows;  // bit j of row i: i collides with j
unsigned g_matrixVersion = 0;

bool ValidLayer(int l) {
    return l >= 0 && l < Physics::kLayerCount;
}

// Static storage starts zeroed, which would mean that no layers collide, so the rows are filled
// during static initialisation.
struct MatrixInit {
    MatrixInit() { g_rows.fill(~0u); }
} g_matrixInit;
}  // namespace

glm::vec3 Physics::gravity() {
    return g_gravity;
}
void Physics::SetGravity(const glm::vec3& g) {
    g_gravity = g;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // A call that changes nothing returns before the version rises, which spares the worlds a
    // pointless comparison of rows.
    if (!ValidLayer(a) || !ValidLayer(b) || GetIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        // Both rows change together to keep the matrix symmetric: ignoring 2 and 5 clears bit 5 of
        // row 2 and bit 2 of row 5.
        g_rows[a] &= ~(1u << b);
        g_rows[b] &= ~(1u << a);
    } else {
        g_rows[a] |= 1u << b;
        g_rows[b] |= 1u << a;
    }
    ++g_matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // An invalid layer counts as not ignored, while LayerMask gives it an empty mask.
    return ValidLayer(a) && ValidLayer(b) && !(g_rows[a] & (1u << b));
}

unsigned Physics::LayerMask(int layer) {
    return ValidLayer(layer) ? g_rows[layer] : 0;
}
unsigned Physics::matrixVersion() {
    return g_matrixVersion;
}

void Physics::Reset() {
    g_gravity = kDefaultGravity;
    g_rows.fill(~0u);
    // Raised even if the rows were already full; worlds compare row by row and then find nothing
    // to refresh.
    ++g_matrixVersion;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) {
    bool found = false;
    for (core::Scene* s : core::SceneManager::LoadedScenes()) {
        PhysicsWorld* w = s->FindExtension<PhysicsWorld>();
        // Each world fills its own h, so a farther hit never overwrites the nearest one, and on a
        // miss the caller's hit is left as it was.
        RaycastHit h;
        if (w && w->Raycast(origin, direction, maxDistance, layerMask, h, triggers) &&
            (!found || h.distance < hit.distance)) {
            hit = h;
            found = true;
        }
    }
    return found;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    for (core::Scene* s : core::SceneManager::LoadedScenes())
        if (PhysicsWorld* w = s->FindExtension<PhysicsWorld>())
            w->OverlapSphere(center, radius, layerMask, triggers, out);
    return out;
}

RayRegion::RayRegion(const glm::vec3& min, const glm::vec3& max, int layerMask,
                     QueryTriggerInteraction triggers)
    : min_(min), max_(max), mask_(layerMask), triggers_(triggers) {
    for (core::Scene* s : core::SceneManager::LoadedScenes())
        if (PhysicsWorld* w = s->FindExtension<PhysicsWorld>()) {
            // The entry is added first so that Gather can fill the stored list directly.
            worlds_.emplace_back(w, std::vector<const void*>{});
            w->Gather(min, max, layerMask, triggers, worlds_.back().second);
        }
}

bool RayRegion::Inside(const glm::vec3& p) const {
    return glm::all(glm::greaterThanEqual(p, min_)) && glm::all(glm::lessThanEqual(p, max_));
}

bool RayRegion::empty() const {
    // A body is gathered whatever layers its colliders are on, so false here does not promise that
    // a ray can hit something.
    for (const auto& [world, gathered] : worlds_)
        if (!gathered.empty()) return false;
    return true;
}

bool RayRegion::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit) const {
    const float len = glm::length(direction);
    // The same rejections as in the world's own cast, made before the division by len.
    if (len < 1e-9f || maxDistance <= 0) return false;
    // The box is convex: a ray whose ends are inside stays inside.
    if (!Inside(origin) || !Inside(origin + direction / len * maxDistance))
        return Physics::Raycast(origin, direction, maxDistance, mask_, hit, triggers_);
    bool found = false;
    for (const auto& [world, gathered] : worlds_) {
        RaycastHit h;
        if (!gathered.empty() &&
            world->RaycastAmong(gathered, origin, direction, maxDistance, mask_, h, triggers_) &&
            (!found || h.distance < hit.distance)) {
            hit = h;
            found = true;
        }
    }
    return found;
}

int Physics::RebuildBroadphase(const glm::vec3& min, const glm::vec3& max, int subdivisions) {
    // Sums the worlds' counts, so an object is counted once, in the world that holds it.
    int outside = 0;
    for (core::Scene* s : core::SceneManager::LoadedScenes())
        if (PhysicsWorld* w = s->FindExtension<PhysicsWorld>())
            outside += w->RebuildBroadphase(min, max, subdivisions);
    return outside;
}

}  // namespace engine::physics
