#pragma once
// A rigid body: makes its object, and the colliders of its children that have no nearer body,
// move under forces, gravity and contacts. Every force is queued and applied at the next step,
// in this order: queued velocity changes and accelerations x dt, then gravity and drag
// v = (v + g dt) * max(0, 1 - drag dt), then contacts. Kinematic bodies follow their Transform
// and push dynamic ones. Dynamic bodies never fall asleep. The body's origin is its object's.
#include "engine/core/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::physics {

class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about (bits, combine with |).
enum RigidbodyConstraints : unsigned {
    kConstraintsNone = 0,
    kFreezePositionX = 1 << 0,
    kFreezePositionY = 1 << 1,
    kFreezePositionZ = 1 << 2,
    kFreezeRotationX = 1 << 3,
    kFreezeRotationY = 1 << 4,
    kFreezeRotationZ = 1 << 5,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

class Rigidbody : public core::Component {
  public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag; }
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w) { maxAngularVelocity_ = w; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    unsigned constraints() const { return constraints_; }
    void SetConstraints(unsigned constraints);
    // The world solves with the largest count among its bodies.
    int solverIterations() const { return solverIterations_; }
    void SetSolverIterations(int n) { solverIterations_ = n; }

    const glm::vec3& velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& v) { velocity_ = v; }
    const glm::vec3& angularVelocity() const { return angularVelocity_; }  // rad/s, world axes
    void SetAngularVelocity(const glm::vec3& w) { angularVelocity_ = w; }

    // Teleports: the object moves at once, without sweeping through what lies between.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& r);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // An impulse of force * (1 - d / radius) away from center, d measured to the nearest point
    // of the body's colliders; nothing beyond the radius.
    void AddExplosionForce(float force, const glm::vec3& center, float radius);

    // Diagonal of the inertia tensor in body axes, from the colliders and the mass.
    const glm::vec3& inertiaTensor() const { return inertia_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    struct Queued {
        glm::vec3 deltaV{0.0f};   // velocity changes
        glm::vec3 accel{0.0f};    // x dt
        glm::vec3 force{0.0f};    // x dt / m (or I^-1)
        glm::vec3 impulse{0.0f};  // / m (or I^-1)
        void Add(const glm::vec3& v, ForceMode mode);
    };

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    unsigned constraints_ = kConstraintsNone;
    int solverIterations_ = 6;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 inertia_{1.0f};
    Queued linear_, angular_;
    PhysicsWorld* world_ = nullptr;
    bool teleported_ = false;  // SetPosition/SetRotation: no swept kinematic motion
};

}  // namespace engine::physics
