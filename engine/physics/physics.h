#pragma once
// Class-wide physics settings and queries: gravity, the 32x32 layer collision matrix, ray casts
// and overlap tests. Matrix changes reach every world at its next step (pairs already found are
// filtered again). Queries search every loaded scene's world; triggers are skipped unless asked.
#include "engine/physics/collision.h"

#include <glm/glm.hpp>

#include <limits>
#include <utility>
#include <vector>

namespace engine::physics {

enum class QueryTriggerInteraction { Ignore, Collide };
class PhysicsWorld;

class Physics {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr int kAllLayers = -1;

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);

    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static unsigned LayerMask(int layer);  // the layers that layer collides with, as bits

    // Nearest front-facing hit along the ray within maxDistance on the layers in layerMask.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        int layerMask, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Colliders whose shape overlaps the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Rebuilds every world's broad phase for a scene's region [min, max]: its trees of bounding
    // boxes are rebuilt from scratch, split top-down until a subtree holds at most
    // `subdivisions` leaves, which are then merged bottom-up. A scene whose bodies were added one
    // by one gets balanced trees, so the pair search of every later step costs less. Returns the
    // objects (a body with its colliders, or a lone static collider or trigger) whose boxes lie
    // wholly outside the region: content that strayed, worth a log line. An empty region (min
    // above max) rebuilds the trees and counts nothing.
    static int RebuildBroadphase(const glm::vec3& min, const glm::vec3& max, int subdivisions);

    // Layer matrix changes counted, so worlds know when to filter their pairs again.
    static unsigned matrixVersion();
    static void Reset();  // default gravity, every layer pair colliding
};

// Many rays in one box on one mask (a bot looking ahead casts dozens a frame): the objects whose
// broad-phase boxes meet the box are gathered once, and each ray inside the box is tested
// against those alone, with the answer Physics::Raycast gives (of two hits at exactly the same
// distance it may name the other). A ray that leaves the box is cast against the whole world.
// It holds while nothing moves: gather, cast, drop it.
class RayRegion {
  public:
    RayRegion(const glm::vec3& min, const glm::vec3& max, int layerMask,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit) const;
    bool empty() const;  // nothing on the mask there: every ray inside misses

  private:
    bool Inside(const glm::vec3& p) const;
    glm::vec3 min_, max_;
    int mask_;
    QueryTriggerInteraction triggers_;
    std::vector<std::pair<PhysicsWorld*, std::vector<const void*>>> worlds_;
};

}  // namespace engine::physics
