#pragma once
// One scene's physics world (a scene extension, so it lives and dies with the scene). It holds
// the scene's colliders and bodies, steps once per fixed step, writes dynamic poses back to the
// Transforms, and after each step reports the contact and trigger pairs that began or ended,
// exits before enters, each list in collider creation order. Colliders and bodies added or
// removed inside a callback are safe: removal ends its pairs after the current dispatch.
#include "engine/physics/physics.h"

#include <memory>
#include <vector>

namespace engine::core {
class GameObject;
class Scene;
}  // namespace engine::core

namespace engine::physics {

class Collider;
class Rigidbody;

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Of(core::GameObject& object);  // the world of the object's scene

    void Add(Collider& collider);
    void Remove(Collider& collider);  // ends its pairs with exit events
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    void Step(core::Scene& scene, float dt);

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 int layerMask, RaycastHit& hit, QueryTriggerInteraction triggers);
    void OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                       QueryTriggerInteraction triggers, std::vector<Collider*>& out);
    // The objects on the mask whose broad-phase boxes meet [min, max] (opaque; for
    // RaycastAmong), and a ray cast against those alone. See Physics::RayRegion.
    void Gather(const glm::vec3& min, const glm::vec3& max, int layerMask,
                QueryTriggerInteraction triggers, std::vector<const void*>& out);
    bool RaycastAmong(const std::vector<const void*>& gathered, const glm::vec3& origin,
                      const glm::vec3& direction, float maxDistance, int layerMask, RaycastHit& hit,
                      QueryTriggerInteraction triggers);
    // The ray against that collider of this world alone (see Collider::Raycast).
    bool RaycastCollider(const Collider& collider, const glm::vec3& origin,
                         const glm::vec3& direction, float maxDistance, RaycastHit& hit);
    // See Physics::RebuildBroadphase.
    int RebuildBroadphase(const glm::vec3& min, const glm::vec3& max, int subdivisions);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
