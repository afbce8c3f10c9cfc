#pragma once
// A game object's pose: local position, rotation and scale relative to its parent, and the
// world pose derived from the chain of parents. The hierarchy itself (parent, ordered
// children) is kept by GameObject; Transform only reads it. World matrices are cached and
// invalidated down the subtree whenever a local pose or a parent changes.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace engine::core {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(const std::string& name) const;  // direct child by name
    void SetParent(Transform* parent, bool keepWorldPose = true);
    // Moves the object to place `index` among its siblings (clamped), which is where it is
    // visited and drawn; the others keep their order.
    void SetSiblingIndex(int index);

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
    glm::vec3 eulerAngles() const;  // degrees, world
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }
    void Translate(const glm::vec3& delta) { SetPosition(position() + delta); }
    void Rotate(const glm::vec3& eulerDegrees);  // about local axes
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    // Changes each time the world pose may have changed; lets caches (physics, rendering) skip
    // work.
    unsigned version() const { return version_; }
    // Grows with every pose change of any transform: a cache of many poses is current while it
    // stands still.
    static uint64_t changes();

  private:
    friend class GameObject;
    void Invalidate();

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool dirty_ = true;
    unsigned version_ = 0;
};

// Euler angles in degrees, applied Z then X then Y (yaw outermost), as the game's data assumes.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine::core
