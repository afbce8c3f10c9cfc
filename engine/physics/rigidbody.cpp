/*
 * Turns calls on a body into state that the physics world reads at its next step. Pushes and
 * twists only add to the linear_ and angular_ sums, while a new pose goes straight to the
 * Transform and raises teleported_. Awake must run first, since it is what registers the body with
 * its scene's world.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

#include <algorithm>

namespace engine::physics {

void Rigidbody::Queued::Add(const glm::vec3& v, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force += v;
            break;
        case ForceMode::Acceleration:
            accel += v;
            break;
        case ForceMode::Impulse:
            impulse += v;
            break;
        case ForceMode::VelocityChange:
            deltaV += v;
            break;
    }
}

// world_ starts null, so a body destroyed before its Awake has nothing to leave.
Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::Awake() {
    PhysicsWorld::Of(gameObject()).Add(*this);
}

void Rigidbody::OnDestroy() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps mass above zero for the division by it: SetMass(0) stores 1e-7.
    mass_ = std::max(mass, 1e-7f);
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
}
void Rigidbody::SetConstraints(unsigned constraints) {
    constraints_ = constraints;
}

glm::vec3 Rigidbody::position() const {
    return transform().position();
}
glm::quat Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::SetPosition(const glm::vec3& p) {
    transform().SetPosition(p);
    teleported_ = true;
}

void Rigidbody::SetRotation(const glm::quat& r) {
    transform().SetRotation(r);
    teleported_ = true;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    linear_.Add(force, mode);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    // Turned to world axes with the rotation at the time of the call; turning the body afterwards
    // does not redirect what is queued.
    linear_.Add(rotation() * force, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    angular_.Add(torque, mode);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    angular_.Add(rotation() * torque, mode);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& center, float radius) {
    const glm::vec3 origin = position();
    // Starting from the origin gives a body without solid colliders a distance too; a collider
    // point replaces it only when strictly nearer.
    glm::vec3 nearest = origin;
    float nearestD = glm::length(origin - center);
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>())
        if (c->attachedRigidbody() == this && !c->isTrigger()) {
            const glm::vec3 p = c->ClosestPoint(center);
            const float d = glm::length(p - center);
            if (d < nearestD) nearest = p, nearestD = d;
        }
    // Past this line radius is positive and nearestD / radius is at most 1, so the push never
    // turns into a pull.
    if (nearestD > radius || radius <= 0) return;
    // Inside the body the surface gives no direction: push from the centre of mass instead.
    glm::vec3 dir = nearestD > 1e-5f ? nearest - center : origin - center;
    const float len = glm::length(dir);
    if (len < 1e-6f) return;
    // With force 10, radius 4 and the nearest point 1 away, the impulse is 10 * (1 - 1/4) = 7.5.
    // It goes to linear_ alone, so the blast queues no spin.
    linear_.Add(dir / len * (force * (1.0f - nearestD / radius)), ForceMode::Impulse);
}

}  // namespace engine::physics
