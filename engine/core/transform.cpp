/*
 * Derives world poses lazily from local ones. A local setter stores its value and calls
 * Invalidate, which marks the object and its descendants dirty; localToWorldMatrix rebuilds a
 * dirty matrix when it is next read, parents first. The world setters convert into the parent's
 * space and go through the local setters, so change detection stays in one place. SetParent and
 * SetSiblingIndex edit the GameObject lists that own the objects.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine::core {

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Since m is indexed [column][row], m[2] is (cos x sin y, -sin x, cos x cos y), which gives x and
// y; z comes from row 1. x is never between 90 and 270, so (100, 0, 0) reads back as about (80,
// 180, 180).
glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of EulerToQuat (Y * X * Z): read the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of straight up or down, y and z turn about the same axis, so y
        // takes both: (90, 30, 10) comes back as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0) deg[i] += 360.0f;
    return deg;
}

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

int Transform::childCount() const {
    return static_cast<int>(owner_.children_.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_.children_[index]->transform_;
}

Transform* Transform::Find(const std::string& name) const {
    for (auto& c : owner_.children_)
        if (c->name() == name) return &c->transform_;
    return nullptr;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots_;
    auto it =
        std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == &owner_; });
    if (it == list.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    // The clamp follows the erase, so index counts places among the others: moving A of A, B, C, D
    // to 2 gives B, C, A, D.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    // Read before the object is detached, as both depend on the old parent. World scale is not
    // kept: the local scale stays as it is.
    const glm::vec3 p = position();
    const glm::quat r = rotation();
    GameObject* newParent = parent ? &parent->gameObject() : nullptr;
    if (newParent == owner_.parent_) return;
    for (GameObject* a = newParent; a; a = a->parent_)
        if (a == &owner_) return;  // refuse cycles
    std::unique_ptr<GameObject> self = owner_.DetachFromParent();
    if (newParent) {
        owner_.parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        owner_.parent_ = nullptr;
        owner_.scene_->roots_.push_back(std::move(self));
    }
    if (newParent && newParent->scene_ != owner_.scene_) {
        Scene* s = newParent->scene_;
        owner_.VisitDepthFirst(true, [s](const GameObject& o) {
            const_cast<GameObject&>(o).scene_ = s;
            return true;
        });
    }
    // Needed even when the setters follow: they return early if the local value comes out
    // unchanged, and the cached matrix would still be the old parent's.
    Invalidate();
    if (keepWorldPose) SetPositionAndRotation(p, r);
    owner_.PropagateActive(newParent ? newParent->activeInHierarchy() : true);
}

namespace {
uint64_t g_poseChanges = 0;
}

uint64_t Transform::changes() {
    return g_poseChanges;
}

void Transform::Invalidate() {
    ++g_poseChanges;
    dirty_ = true;
    ++version_;
    // Goes on below children that are already dirty, because their version_ has to grow as well.
    for (auto& c : owner_.children_) c->transform_.Invalidate();
}

// Setting the pose it already has changes nothing: animators hold their last key every frame,
// and the subtree below need not be walked for it.
void Transform::SetLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    Invalidate();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    const glm::quat n = glm::normalize(r);
    if (n == localRotation_) return;
    localRotation_ = n;
    Invalidate();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    Invalidate();
}
glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(EulerToQuat(d));
}

// The recursion stops at the first clean ancestor. Parents are rebuilt before their children, so a
// clean matrix implies clean ones above it.
const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        const Transform* p = parent();
        world_ = p ? p->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* par = parent();
    // With the parent unrotated at (10, 0, 0) and scaled by 2, world (14, 0, 0) becomes local (2,
    // 0, 0).
    SetLocalPosition(par ? glm::vec3(glm::inverse(par->localToWorldMatrix()) * glm::vec4(p, 1))
                         : p);
}

void Transform::SetRotation(const glm::quat& r) {
    const Transform* par = parent();
    SetLocalRotation(par ? glm::inverse(par->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(EulerToQuat(d));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // As the right-hand factor the turn uses the object's own axes; on the left it would use the
    // parent's.
    SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction to normalize, so the rotation
    // stays.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

}  // namespace engine::core
