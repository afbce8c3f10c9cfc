#pragma once
// Colliders give an object a shape in its scene's physics world. A collider belongs to the
// nearest Rigidbody up its hierarchy; without one it is static. It sits on its object's layer
// and reports its object's tag. A trigger has no contact response and reports overlaps only.
// Disabling a collider (or its object) takes it out of the world and ends its pairs with exit
// events. Shape sizes are scaled by the object's world scale.
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::physics {

class PhysicsWorld;
class Rigidbody;
struct RaycastHit;

class Collider : public core::Behaviour {
  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Contacts use the average of both sides' friction.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    const glm::vec3& center() const { return center_; }  // shape offset in the object's space
    void SetCenter(const glm::vec3& c);

    Rigidbody* attachedRigidbody() const { return attachedRigidbody_; }
    // The point of this shape nearest to a world point (the point itself when inside).
    virtual glm::vec3 ClosestPoint(const glm::vec3& world) const = 0;
    // The nearest front-facing hit of the ray on this shape alone, whatever its layer; false
    // while the collider is out of the world. Where Physics::Raycast hits this collider, so
    // does this ray: a miss here rules the collider out of the world's answer.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit) const;

    uint64_t id() const { return id_; }  // creation order, orders every report
    unsigned shapeVersion() const { return shapeVersion_; }
    static uint64_t shapeChanges();  // grows with every shape change of any collider

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider();
    void ShapeChanged();
    // World point to this collider's shape space (centre at the origin) and back, unscaled.
    glm::vec3 ToShape(const glm::vec3& world) const;
    glm::vec3 FromShape(const glm::vec3& local) const;
    glm::vec3 scale() const;

  private:
    friend class PhysicsWorld;
    uint64_t id_;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    glm::vec3 center_{0.0f};
    unsigned shapeVersion_ = 0;
    Rigidbody* attachedRigidbody_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

class BoxCollider : public Collider {
  public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& s);
    glm::vec3 ClosestPoint(const glm::vec3& world) const override;

  private:
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float r);  // cheap: may change every frame
    glm::vec3 ClosestPoint(const glm::vec3& world) const override;

  private:
    float radius_ = 0.5f;
};

// Height is end to end, caps included; direction is the axis (0 X, 1 Y, 2 Z).
class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    glm::vec3 ClosestPoint(const glm::vec3& world) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A static triangle mesh in the object's space. Front faces wind clockwise seen from the front
// (left-handed world), so (b - a) x (c - a) is the outward normal; rays ignore back faces.
// Only static: under a Rigidbody it is ignored with a warning.
struct BakedMesh;

class MeshCollider : public Collider {
  public:
    void SetMesh(std::vector<glm::vec3> positions, std::vector<uint32_t> indices);
    // Starts building the mesh's collision tree on a helper thread now, at the object's present
    // scale, so that the world need not wait for it when the collider enters (a large ground
    // made while a level loads). A mesh or scale changed in between is built anew.
    void Bake();
    const std::vector<glm::vec3>& positions() const { return positions_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    glm::vec3 ClosestPoint(const glm::vec3& world) const override;

  private:
    friend class PhysicsWorld;
    std::vector<glm::vec3> positions_;
    std::vector<uint32_t> indices_;
    std::shared_ptr<BakedMesh> baked_;
};

}  // namespace engine::physics
