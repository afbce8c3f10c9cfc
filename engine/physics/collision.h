#pragma once
// What the physics world reports: a collision as one side sees it (the other collider, its
// object, the contact points with normals pointing towards the receiver, and the velocity of
// the other side relative to the receiver before the contact was solved), and ray hits.
// Pointers are valid during the callback or query that handed them out.
#include <glm/glm.hpp>

#include <vector>

namespace engine::core {
class GameObject;
}

namespace engine::physics {

class Collider;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // towards the receiving side
    float separation = 0;    // negative while penetrating
};

struct Collision {
    Collider* collider = nullptr;            // the other collider
    core::GameObject* gameObject = nullptr;  // the other collider's object (its tag is the tag)
    Rigidbody* rigidbody = nullptr;          // the other collider's body, if any
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity{0.0f};  // other body's velocity minus the receiver's
};

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
};

}  // namespace engine::physics
