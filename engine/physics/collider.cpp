/*
 * Links a collider's settings to its scene's physics world and computes nearest points from the
 * shape alone. Enabling joins the world, disabling or destroying leaves it, and a null world_
 * means the collider is out. Most setters only store the value and raise a version here and a
 * global counter; the world compares these at its next sync and rebuilds what changed. The trigger
 * flag instead leaves and re-enters the world at once.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"

#include <algorithm>

namespace engine::physics {

namespace {
uint64_t g_nextColliderId = 1;
uint64_t g_shapeChanges = 0;

// Nearest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                            const glm::vec3& c) {
    // The tests go through the corners and edges in turn and return as soon as p projects onto one
    // of them; what remains projects inside. The six dot products are p's positions along ab and
    // ac, measured from a, b and c.
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // For a (0,0,0), b (1,0,0), c (0,1,0) and p (0.25,-1,0), d1 is 0.25 and d3 is -0.75, so the
    // point lies a quarter of the way along ab.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The three areas become weights that sum to one. With the same triangle and p (0.25,0.25,5),
    // vb and vc are 0.25 and va is 0.5, which gives (0.25,0.25,0).
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}
}  // namespace

Collider::Collider() : id_(g_nextColliderId++) {}

uint64_t Collider::shapeChanges() {
    return g_shapeChanges;
}

void Collider::ShapeChanged() {
    ++shapeVersion_;
    ++g_shapeChanges;
}

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
    if (!world_) PhysicsWorld::Of(gameObject()).Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // A trigger and a solid are different kinds of world objects: leave and come back.
    if (PhysicsWorld* w = world_) {
        // Remove clears world_, so the way back in needs the copy in w.
        w->Remove(*this);
        w->Add(*this);
    }
}

bool Collider::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                       RaycastHit& hit) const {
    return world_ && world_->RaycastCollider(*this, origin, direction, maxDistance, hit);
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

glm::vec3 Collider::scale() const {
    return glm::abs(transform().lossyScale());
}

glm::vec3 Collider::ToShape(const glm::vec3& world) const {
    const core::Transform& t = transform();
    // Only translation and rotation are undone, so shape space keeps world lengths. Sizes compared
    // with the result have to be multiplied by scale() first.
    return glm::inverse(t.rotation()) * (world - t.TransformPoint(center_));
}

glm::vec3 Collider::FromShape(const glm::vec3& local) const {
    const core::Transform& t = transform();
    return t.TransformPoint(center_) + t.rotation() * local;
}

void BoxCollider::SetSize(const glm::vec3& s) {
    size_ = s;
    ShapeChanged();
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& world) const {
    const glm::vec3 half = size_ * scale() * 0.5f;
    return FromShape(glm::clamp(ToShape(world), -half, half));
}

void SphereCollider::SetRadius(float r) {
    // An unchanged radius must not raise the counters, or the next query would sync all colliders
    // for nothing.
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& world) const {
    const glm::vec3 s = scale();
    // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at scale
    // (1,2,1) becomes 1, as in the world's own shape.
    const float r = radius_ * std::max({s.x, s.y, s.z});
    const glm::vec3 local = ToShape(world);
    const float d = glm::length(local);
    // Returning early for inside points also keeps d from being zero in the division.
    return d <= r ? world : FromShape(local * (r / d));
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

glm::vec3 CapsuleCollider::ClosestPoint(const glm::vec3& world) const {
    const glm::vec3 s = scale();
    const int a = direction_, b = (a + 1) % 3, c = (a + 2) % 3;
    const float r = radius_ * std::max(s[b], s[c]);
    // Half the straight part between the cap centres: height 2 and radius 0.5 leave 0.5. A capsule
    // shorter than its two caps becomes a sphere, hence the floor at zero.
    const float halfSegment = std::max(0.0f, height_ * s[a] * 0.5f - r);
    const glm::vec3 local = ToShape(world);
    glm::vec3 axisPoint(0.0f);
    axisPoint[a] = std::clamp(local[a], -halfSegment, halfSegment);
    const glm::vec3 off = local - axisPoint;
    // For local (0,3,0) on that capsule the axis point is (0,0.5,0) and d is 2.5, so the result is
    // 0.5 + 0.5 = 1 up the axis.
    const float d = glm::length(off);
    return d <= r ? world : FromShape(axisPoint + off * (r / d));
}

void MeshCollider::SetMesh(std::vector<glm::vec3> positions, std::vector<uint32_t> indices) {
    positions_ = std::move(positions);
    indices_ = std::move(indices);
    // Drops an incomplete last triangle: 8 indices become 6.
    indices_.resize(indices_.size() / 3 * 3);
    ShapeChanged();
}

glm::vec3 MeshCollider::ClosestPoint(const glm::vec3& world) const {
    // A surface has no inside: the nearest point of any triangle.
    const core::Transform& t = transform();
    const glm::vec3 p = t.InverseTransformPoint(world) - center();
    // Without triangles this stays p, and the caller gets the world point back.
    glm::vec3 best = p;
    float bestD = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const glm::vec3 q = ClosestOnTriangle(
            p, positions_[indices_[i]], positions_[indices_[i + 1]], positions_[indices_[i + 2]]);
        const float d = glm::dot(q - p, q - p);
        if (d < bestD) bestD = d, best = q;
    }
    return t.TransformPoint(best + center());
}

}  // namespace engine::physics
