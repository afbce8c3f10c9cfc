/*
 * Mirrors a scene's colliders and rigidbodies in a Bullet world, steps it and reports what
 * touched. Slots own the Bullet shapes and objects, and Bullet's user pointers lead back to the
 * slots. A step first brings colliders, meshes and bodies up to date, then simulates, writes poses
 * and velocities back, compares the touching pairs with those of the step before and delivers the
 * differences as enter and exit events. Queries sync colliders first, so changes since the step
 * count; RaycastAmong instead relies on the sync made by Gather. Mesh trees are built on helper
 * threads and must be settled before anything searches them.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <future>
#include <map>

namespace engine::physics {

namespace {

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Bullet takes the quaternion as x, y, z, w and glm's constructor takes w first, so the order
// changes here and again in GlmRotation.
btTransform Bt(const glm::vec3& p, const glm::quat& r) {
    return btTransform(btQuaternion(r.x, r.y, r.z, r.w), Bt(p));
}
glm::quat GlmRotation(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// The pose of a collider's shape (its centre, scaled) without scale.
btTransform ShapePose(const Collider& c) {
    const core::Transform& t = c.transform();
    return Bt(t.TransformPoint(c.center()), t.rotation());
}

// Bullet poses carry no scale. Shapes are built at their scaled size instead, which is why a scale
// change means a new shape.
btTransform ObjectPose(const core::Transform& t) {
    return Bt(t.position(), t.rotation());
}

// Squared lengths under 1e-10 allow a drift of 1e-5, so rounding in LocalPose does not cause a
// body rebuild. Two rows are enough, because a rotation's third row is the cross product of the
// other two.
bool SameTransform(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           (a.getBasis().getRow(0) - b.getBasis().getRow(0)).length2() < 1e-10f &&
           (a.getBasis().getRow(1) - b.getBasis().getRow(1)).length2() < 1e-10f;
}

// PhysX-style friction: both sides count equally.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction 0.6 against 0.2 gives 0.4, where Bullet's default product would give 0.12.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

// Meshes carry internal-edge data; the convex side is always body 0 of a mesh manifold, so the
// triangle is side 1. This bends normals at seams back to the surface normal.
bool IsTrigger(const btCollisionObjectWrapper* w) {
    // AddOwnObject sets this flag from the slot's trigger state, so no slot lookup is needed for
    // each contact point.
    return w->getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
}

// A trigger reports overlap only, and the edge correction moves normals, never distances: it
// would be wasted on a trigger's points.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                    const btCollisionObjectWrapper* w1, int part1, int index1) {
    // Bullet calls this only when one of the objects has the custom material flag, which
    // AddOwnObject gives to meshes. The mesh side is passed first, with its part and triangle
    // index.
    if (!IsTrigger(w0) && !IsTrigger(w1)) btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    return true;
}

// User index values that tell which slot type an object's untyped user pointer holds. SideOf casts
// by them, so each object needs its index and pointer set together.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
// Rays are cut to this length, which keeps the end point finite when a caller passes an infinite
// maxDistance.
constexpr float kMaxRayLength = 1e5f;

}  // namespace

struct BodySlot;

// The world's record of one collider. A static collider or a trigger has an object of its own; a
// solid on a body has only a shape, which hangs in the body's compound. The versions, layer and
// scale are the values last taken over, and SyncColliders compares them with the present ones.
struct ColliderSlot {
    Collider* collider = nullptr;
    BodySlot* body = nullptr;  // owner; null when static
    bool trigger = false;
    int layer = 0;
    unsigned transformVersion = 0;
    unsigned shapeVersion = 0;
    glm::vec3 scale{1.0f};
    btTransform local = btTransform::getIdentity();  // relative to the body
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object: static colliders and triggers
    // Triangle data Bullet keeps pointers into.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btTriangleInfoMap> edgeInfo;
    // Declared last so that it is destroyed first: the future of a std::async task waits in its
    // destructor, and the helper still uses the data above.
    std::future<void> meshBuild;  // the mesh's tree and seams, while a helper builds them
};

// A mesh's triangles as Bullet reads them (scaled, centred), and the tree and seams over them.
struct BakedMesh {
    // BuildShape accepts a bake only if this version and the scale still match the collider;
    // otherwise it cooks again.
    unsigned shapeVersion = 0;
    glm::vec3 scale{1.0f};
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btTriangleInfoMap> edgeInfo;
    std::future<void> building;  // last: a mesh dropped while building waits for its helper
};

namespace {

// Fills `b` from the collider's mesh at scale k; the tree and seams are built on a helper
// thread when `later`, else here.
void Cook(BakedMesh& b, const MeshCollider& mesh, const glm::vec3& k, bool later) {
    b.shapeVersion = mesh.shapeVersion();
    b.scale = k;
    b.vertices.reserve(mesh.positions().size() * 3);
    for (const glm::vec3& p : mesh.positions()) {
        const glm::vec3 q = (p + mesh.center()) * k;
        b.vertices.insert(b.vertices.end(), {q.x, q.y, q.z});
    }
    b.indices.assign(mesh.indices().begin(), mesh.indices().end());
    if (b.indices.empty()) return;
    // Bullet keeps pointers into both arrays and copies nothing, so they must not grow from here
    // on. Moving the vectors into a slot later is fine, because a move keeps the buffer.
    b.meshData = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(b.indices.size() / 3), b.indices.data(), 3 * sizeof(int),
        static_cast<int>(b.vertices.size() / 3), b.vertices.data(), 3 * sizeof(btScalar));
    // Its box is known at once (the broad phase needs no more); the tree and the seams come
    // from the same calls Bullet makes when it builds them in the constructor.
    b.shape = std::make_unique<btBvhTriangleMeshShape>(b.meshData.get(), true, false);
    b.edgeInfo = std::make_unique<btTriangleInfoMap>();
    // Captures plain pointers to the shape and the edge data rather than b, so b's unique_ptrs can
    // move to a slot while the helper still works.
    auto build = [shape = b.shape.get(), info = b.edgeInfo.get()] {
        shape->buildOptimizedBvh();
        btGenerateInternalEdgeInfo(shape, info);
    };
    if (later)
        b.building = std::async(std::launch::async, build);
    else
        build();
}

}  // namespace

void MeshCollider::Bake() {
    // The old bake is replaced first; if its helper is still running, dropping it waits.
    // BuildShape takes the result when the collider enters the world.
    baked_ = std::make_shared<BakedMesh>();
    Cook(*baked_, *this, glm::abs(transform().lossyScale()), true);
}

// The world's record of one rigidbody. The kind, mass, constraints and layer are copies of what
// Bullet was last given, and PrepareBodies calls Configure when one of them differs from the
// component.
struct BodySlot {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    // The order must match the compound's children, since SlotOf turns Bullet's child index into a
    // collider through this list.
    std::vector<ColliderSlot*> solids;  // compound children, by child index
    std::vector<ColliderSlot*> triggers;
    bool inWorld = false;
    bool kinematic = false;
    float mass = 0;
    unsigned constraints = 0;
    int layer = 0;
    unsigned transformVersion = 0;
    // Velocity before contacts are solved. CollectPairs needs it because after the step the solver
    // has already changed the body's speed.
    glm::vec3 preStepVelocity{0.0f};
};

namespace {

// Bullet's default pools hold 4096 contact manifolds and pair algorithms, written through
// when made (about 4.4 MiB resident); a game scene has a few moving bodies touching
// at once. Past a pool's end Bullet takes from the heap, so a busier scene works the same.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// Relative to the body's Transform, not its Bullet pose: a teleport may not have reached Bullet.
btTransform LocalPose(const BodySlot& b, const Collider& c) {
    return ObjectPose(b.rb->transform()).inverse() * ShapePose(c);
}

// What a Bullet object stands for: a body with its solids (single is null), or a lone collider,
// with its owner in body if it is a trigger riding on one.
struct Side {
    ColliderSlot* single = nullptr;
    BodySlot* body = nullptr;
    bool trigger = false;
};

Side SideOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject)
        return {nullptr, static_cast<BodySlot*>(o->getUserPointer()), false};
    auto* c = static_cast<ColliderSlot*>(o->getUserPointer());
    return {c, c->body, c->trigger};
}

ColliderSlot* SlotOf(const btCollisionObject* o, int childIndex) {
    const Side s = SideOf(o);
    // A lone collider ignores the index, which for a mesh is a triangle number. For a body the
    // index picks the compound child, and one outside the list gives null, which callers skip.
    if (s.single) return s.single;
    if (childIndex < 0 || childIndex >= static_cast<int>(s.body->solids.size())) return nullptr;
    return s.body->solids[childIndex];
}

// Layers first, then what can interact at all: a trigger with anything that has a body, a
// solid pair only if one side is dynamic. Static-static pairs never reach the narrow phase.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both directions must agree: each side's layer bit has to be in the other's mask.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const Side a = SideOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Side b = SideOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // Colliders of one body never meet, so a trigger does not report the solids of the body it
        // rides on.
        if (a.body && a.body == b.body) return false;
        // A trigger on a static object still meets a kinematic body, but two triggers without
        // bodies do not meet.
        if (a.trigger || b.trigger) return a.body || b.body;
        // At least one side must be dynamic, so kinematic against kinematic or static is dropped
        // here.
        return (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
    }
};

// Whether a query with this layer mask looks into an object at all. A lone collider on a layer
// outside the mask is skipped before its shape is searched (a ray masked to obstacles need not
// walk the ground's triangles); a body's children can sit on other layers, so they are sorted
// out per child afterwards.
bool Wanted(const btBroadphaseProxy* proxy, unsigned mask, bool withTriggers) {
    const Side s = SideOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (s.trigger && !withTriggers) return false;
    return !s.single || (mask & (1u << s.single->collider->gameObject().layer()));
}

float Volume(const ColliderSlot& s) {
    btVector3 mn, mx;
    // The volume of the bounding box, used only to share out mass. The floor keeps the total in
    // Inertia from being zero for flat shapes.
    s.shape->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 d = mx - mn;
    return std::max(1e-6f, d.x() * d.y() * d.z());
}

// A queued enter or exit. The colliders are held by Ref and looked up again at delivery, because
// an earlier callback may have destroyed them while the event waited.
struct Event {
    bool enter = false;
    bool trigger = false;
    bool cancelled = false;
    uint64_t a = 0, b = 0;
    core::Ref<Collider> ca, cb;
    std::vector<ContactPoint> contacts;  // normals towards a
    glm::vec3 relativeVelocity{0.0f};    // b's minus a's
};

// Two touching colliders with the lower id first, so a contact has one key whichever side Bullet
// reports first. The ordering looks at the ids alone, which lets the set operations in
// CollectPairs ignore contacts.
struct Pair {
    uint64_t a = 0, b = 0;  // a < b
    Collider* ca = nullptr;
    Collider* cb = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity{0.0f};
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
};

}  // namespace

struct PhysicsWorld::Impl {
    // Slots outlive the Bullet world, whose destructor still touches its objects.
    std::map<uint64_t, std::unique_ptr<ColliderSlot>> colliders;  // by id: creation order
    std::vector<std::unique_ptr<BodySlot>> bodies;                // insertion order
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    unsigned matrixVersion = Physics::matrixVersion();
    // This world's copy of the layer matrix. ApplyLayerMatrix compares it with the shared one to
    // find out which layers changed.
    std::array<unsigned, Physics::kLayerCount> rows{};
    std::vector<Pair> pairs;  // touching after the last step, sorted
    std::vector<Event> queue;
    size_t cursor = 0;
    bool dispatching = false;
    // What the colliders were last synced against: while no pose, layer, shape or membership
    // changed anywhere, another sync (every ray cast asks for one) would find nothing to do.
    struct SyncStamp {
        uint64_t poses = ~0ull, layers = ~0ull, shapes = ~0ull;
        bool operator==(const SyncStamp&) const = default;
    } synced;
    // Attach and Detach set this, because a collider that joins or leaves need not change any of
    // the global counters in the stamp.
    bool membershipChanged = true;
    // Triangle meshes added get their tree and seam data built behind the scene's construction,
    // each on a helper thread of its own (a mesh's build reads and writes only that mesh's data,
    // so the ground's chunks build side by side). Whatever steps or casts waits for them all
    // first (SettleMeshes), so nothing ever sees a half-built one. A mesh removed while still
    // building (a variant's, put away as the level starts) has never met anything: it leaves
    // the world at once and its slot is kept until its build is over. Bodies never own meshes,
    // so adding and removing them need not wait.
    std::vector<ColliderSlot*> meshesBuilding;
    std::vector<std::unique_ptr<ColliderSlot>> retiredMeshes;

    Impl();
    ~Impl();
    void SettleMeshes();

    BodySlot* FindBody(const Collider& c) const;
    BodySlot* SlotOf(const Rigidbody& rb) const;
    void BuildShape(ColliderSlot& s, bool meshLater = false);
    void Attach(ColliderSlot& s);
    void Detach(ColliderSlot& s);
    void AddOwnObject(ColliderSlot& s);
    void RebuildBody(BodySlot& b);
    void Rehome(const core::GameObject& root);
    void Configure(BodySlot& b);
    glm::vec3 Inertia(const BodySlot& b) const;
    void EndPairs(uint64_t id);

    void ApplyLayerMatrix();
    void SyncColliders();
    void PrepareBodies(float dt);
    void WriteBack();
    void CollectPairs();
    void Dispatch();
    void Deliver(const Event& e);
};

PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0, 0, 0));  // gravity is ours, applied with drag
    // Bullet then refreshes only the boxes of active objects at each step. Static ones are marked
    // sleeping, so whoever moves them has to call updateSingleAabb, as SyncColliders does.
    world.setForceUpdateAllAabbs(false);
    // Has Bullet sort its overlapping pairs, so the same scene is solved in the same order on each
    // run.
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    world.getSolverInfo().m_numIterations = 6;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    for (int i = 0; i < Physics::kLayerCount; ++i) rows[i] = Physics::LayerMask(i);
    // These two hooks are globals of Bullet, shared by all worlds. Each world installs the same
    // functions, so the order in which worlds are made does not matter.
    gContactAddedCallback = OnContactAdded;
    gCalculateCombinedFrictionCallback = AverageFriction;
}

PhysicsWorld::Impl::~Impl() {
    // Helpers may still be writing into the slots, so they are waited for before anything is taken
    // apart.
    SettleMeshes();
    for (auto& [id, s] : colliders) {
        // Colliders and bodies can outlive the world. Clearing their pointers keeps a later
        // OnDisable or destructor from calling into it.
        s->collider->world_ = nullptr;
        s->collider->attachedRigidbody_ = nullptr;
        if (s->object) world.removeCollisionObject(s->object.get());
    }
    for (auto& b : bodies) {
        b->rb->world_ = nullptr;
        if (b->inWorld) world.removeRigidBody(b->body.get());
    }
}

BodySlot* PhysicsWorld::Impl::SlotOf(const Rigidbody& rb) const {
    // A linear search; null means the rigidbody has no slot in this world, for instance because it
    // was not added yet or sits in another one.
    for (auto& b : bodies)
        if (b->rb == &rb) return b.get();
    return nullptr;
}

BodySlot* PhysicsWorld::Impl::FindBody(const Collider& c) const {
    if (dynamic_cast<const MeshCollider*>(&c)) return nullptr;  // meshes are static only
    // Starts at the collider's own object, so a body there wins over one on a parent. A rigidbody
    // without a slot here is passed over and the search goes on upwards.
    for (const core::Transform* t = &c.transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (BodySlot* b = SlotOf(*rb)) return b;
    return nullptr;
}

void PhysicsWorld::Impl::SettleMeshes() {
    // get() waits for the helper and leaves the future invalid, which is how Remove later knows
    // that the mesh is finished. The retired slots can go only after this loop, because the list
    // may still point at them.
    for (ColliderSlot* s : meshesBuilding) s->meshBuild.get();
    meshesBuilding.clear();
    retiredMeshes.clear();
}

void PhysicsWorld::Impl::BuildShape(ColliderSlot& s, bool meshLater) {
    Collider& c = *s.collider;
    // The scale and version are recorded before building, so that SyncColliders sees the shape as
    // current. On a mesh with no triangles this leaves a slot without a shape.
    s.scale = glm::abs(c.transform().lossyScale());
    s.shapeVersion = c.shapeVersion();
    const glm::vec3 k = s.scale;
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        // The floor keeps a box with a zero side valid. The margin then follows the smallest half
        // size: 0.1 gives 0.02, and from 0.2 upwards it stays at 0.04.
        const glm::vec3 half = glm::max(box->size() * k * 0.5f, glm::vec3(1e-4f));
        auto shape = std::make_unique<btBoxShape>(Bt(half));
        // Bullet keeps the margin inside the box; small boxes need a smaller one.
        shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        s.shape = std::move(shape);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        const float r = std::max(1e-4f, sphere->radius() * std::max({k.x, k.y, k.z}));
        // The shape object stays the same, so SyncColliders finds an unchanged pointer and does
        // not clear the collider's pairs.
        if (auto* existing = dynamic_cast<btSphereShape*>(s.shape.get()))
            existing->setUnscaledRadius(r);  // growing blasts: no new shape each frame
        else
            s.shape = std::make_unique<btSphereShape>(r);
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
        const int a = cap->direction(), b = (a + 1) % 3, d = (a + 2) % 3;
        const float r = std::max(1e-4f, cap->radius() * std::max(k[b], k[d]));
        // Bullet measures a capsule between its cap centres, while the collider's height includes
        // the caps: height 2 and radius 0.5 give a segment of 1.
        const float segment = std::max(0.0f, cap->height() * k[a] - 2 * r);
        if (a == 0)
            s.shape = std::make_unique<btCapsuleShapeX>(r, segment);
        else if (a == 1)
            s.shape = std::make_unique<btCapsuleShape>(r, segment);
        else
            s.shape = std::make_unique<btCapsuleShapeZ>(r, segment);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
        s.shape.reset();
        s.meshData.reset();
        // Moves the bake out of the collider, so it is used once. Entering the world again later
        // cooks the mesh anew unless Bake was called in between.
        std::shared_ptr<BakedMesh> baked = std::move(mesh->baked_);
        if (!baked || baked->shapeVersion != s.shapeVersion || baked->scale != k) {
            baked = std::make_shared<BakedMesh>();
            Cook(*baked, *mesh, k, meshLater);
        }
        s.vertices = std::move(baked->vertices);
        s.indices = std::move(baked->indices);
        if (!baked->shape) return;  // no triangles
        s.meshData = std::move(baked->meshData);
        s.edgeInfo = std::move(baked->edgeInfo);
        s.shape = std::move(baked->shape);
        // An invalid future means the tree was built on this thread and nothing is left to wait
        // for.
        if (!baked->building.valid()) return;
        s.meshBuild = std::move(baked->building);
        if (!meshLater) {
            s.meshBuild.get();
            return;
        }
        // The slot's address is kept in the list, so the slot must live until SettleMeshes has
        // run; Remove sees to that with retiredMeshes.
        meshesBuilding.push_back(&s);
    }
}

void PhysicsWorld::Impl::AddOwnObject(ColliderSlot& s) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s.shape.get());
    o->setUserPointer(&s);
    o->setUserIndex(kColliderObject);
    o->setFriction(s.collider->friction());
    int flags = 0;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Without this flag Bullet would not call OnContactAdded for the mesh, and bodies sliding over
    // it would catch on the seams between triangles.
    if (dynamic_cast<MeshCollider*>(s.collider))
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (s.body) {
        // A trigger riding on a body: moved with it before every step.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // It has to stay active: only the boxes of active objects are refreshed during a step, and
        // this one moves with its body.
        o->setActivationState(DISABLE_DEACTIVATION);
        o->setWorldTransform(ObjectPose(s.body->rb->transform()) * s.local);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o->setActivationState(ISLAND_SLEEPING);  // its box is refreshed only when it moves
        o->setWorldTransform(ShapePose(*s.collider));
    }
    o->setCollisionFlags(flags);
    s.layer = s.collider->gameObject().layer();
    // The group is the layer's single bit and the mask is its matrix row. Layer 3 joins group 8
    // and meets the layers whose bits are set in rows[3].
    world.addCollisionObject(o.get(), 1 << s.layer, static_cast<int>(rows[s.layer]));
    s.object = std::move(o);
}

void PhysicsWorld::Impl::Attach(ColliderSlot& s) {
    membershipChanged = true;
    Collider& c = *s.collider;
    // The owner comes first: it decides whether the collider gets its own object or joins a
    // compound, and against which pose its local one is measured.
    s.body = FindBody(c);
    s.trigger = c.isTrigger();
    if (dynamic_cast<MeshCollider*>(&c) && c.gameObject().GetComponentInParent<Rigidbody>())
        core::log::Warn("MeshCollider on '{}' is static only; it does not move with its Rigidbody",
                        c.gameObject().name());
    s.transformVersion = c.transform().version();
    c.attachedRigidbody_ = s.body ? s.body->rb : nullptr;
    // A mesh may finish on a helper thread, because its box is known at once and that is enough to
    // enter the broad phase.
    BuildShape(s, true);
    // The slot stays registered without an object. When SetMesh raises the shape version,
    // SyncColliders attaches it again.
    if (!s.shape) return;  // an empty mesh
    if (s.body) s.local = LocalPose(*s.body, c);
    if (!s.body || s.trigger) {
        AddOwnObject(s);
        if (s.body) s.body->triggers.push_back(&s);
        return;
    }
    s.body->solids.push_back(&s);
    // Sorting by id makes the child order independent of the order in which colliders were
    // enabled. The first solid, whose friction the whole body uses, is therefore the one created
    // first.
    std::sort(s.body->solids.begin(), s.body->solids.end(),
              [](auto* x, auto* y) { return x->collider->id() < y->collider->id(); });
    RebuildBody(*s.body);
}

void PhysicsWorld::Impl::Detach(ColliderSlot& s) {
    membershipChanged = true;
    // The object goes, but the shape stays in the slot, so a sphere attached again can reuse it.
    if (s.object) {
        world.removeCollisionObject(s.object.get());
        s.object.reset();
    }
    if (BodySlot* b = s.body) {
        // Uses the slot's own flag, not the collider's: SetIsTrigger has already flipped that one
        // when it calls Remove, and the slot still sits in the list of its former kind.
        auto& list = s.trigger ? b->triggers : b->solids;
        list.erase(std::remove(list.begin(), list.end(), &s), list.end());
        if (!s.trigger) RebuildBody(*b);
    }
    s.body = nullptr;
    s.collider->attachedRigidbody_ = nullptr;
}

void PhysicsWorld::Impl::RebuildBody(BodySlot& b) {
    // The false turns off the compound's own box tree; the children are simply tested one by one.
    auto compound = std::make_unique<btCompoundShape>(false);
    for (ColliderSlot* s : b.solids) compound->addChildShape(s->local, s->shape.get());
    // The body gets the new compound before the assignment below destroys the old one, so it never
    // points at a freed shape.
    b.body->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    if (!b.solids.empty()) b.body->setFriction(b.solids.front()->collider->friction());
    // Automatic CCD: it only runs when a step moves the body further than its inner radius.
    float inner = 0;
    for (ColliderSlot* s : b.solids) {
        btVector3 mn, mx;
        s->shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
        const float r = std::min({half.x(), half.y(), half.z()});
        // The smallest half extent of all solids. A unit box with a sphere of radius 0.1 gives
        // 0.1, and so a swept sphere of 0.09. Zero marks the first pass.
        inner = inner == 0 ? r : std::min(inner, r);
    }
    // A body without solids keeps a threshold of 0, which Bullet takes as no continuous detection.
    b.body->setCcdMotionThreshold(inner);
    b.body->setCcdSweptSphereRadius(inner * 0.9f);
    if (b.inWorld) {
        // Cached child algorithms refer to the old shape.
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(),
                                                                  &dispatcher);
        world.updateSingleAabb(b.body.get());
    }
    // Runs last because the new solids change the inertia, which Configure works out and hands to
    // Bullet.
    Configure(b);
}

// Each child's share of the mass by volume, moved to the body origin (parallel axes).
glm::vec3 PhysicsWorld::Impl::Inertia(const BodySlot& b) const {
    // A body without solids still needs an inertia above zero, or a torque could not be turned
    // into a finite spin.
    if (b.solids.empty()) return glm::vec3(0.1f * b.rb->mass());
    glm::vec3 inertia(0.0f);
    float volume = 0;
    for (ColliderSlot* s : b.solids) volume += Volume(*s);
    for (ColliderSlot* s : b.solids) {
        // With mass 3 and volumes 1 and 2, the children weigh 1 and 2.
        const float m = b.rb->mass() * Volume(*s) / volume;
        btVector3 li;
        s->shape->calculateLocalInertia(m, li);
        const btMatrix3x3& r = s->local.getBasis();
        // Turns the child's inertia into the body's axes. Only the diagonal is used below, so the
        // result is one value per body axis.
        const btMatrix3x3 w =
            r * btMatrix3x3(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z()) * r.transpose();
        const btVector3 c = s->local.getOrigin();
        // The offset term grows with the squared distance from each axis: mass 2 at x = 3 adds 18
        // around y and z and nothing around x.
        inertia += glm::vec3(w[0][0], w[1][1], w[2][2]) +
                   m * glm::vec3(c.y() * c.y() + c.z() * c.z(), c.x() * c.x() + c.z() * c.z(),
                                 c.x() * c.x() + c.y() * c.y());
    }
    return inertia;
}

// Mass, flags and filters from the component. A change of kind or layer takes the body out of
// the world and puts it back, because Bullet reads those only when a body is added.
void PhysicsWorld::Impl::Configure(BodySlot& b) {
    Rigidbody& rb = *b.rb;
    rb.inertia_ = Inertia(b);
    const bool readd =
        b.inWorld && (b.kinematic != rb.isKinematic() || b.layer != rb.gameObject().layer());
    // Removed while the slot still has the old layer and kind, then added again at the end, once
    // all the new values are in place.
    if (readd) world.removeRigidBody(b.body.get());
    b.kinematic = rb.isKinematic();
    b.mass = rb.mass();
    b.constraints = rb.constraints();
    b.layer = rb.gameObject().layer();
    btRigidBody& body = *b.body;
    // Read before setMassProps, which marks a body with zero mass as static. Writing these flags
    // back afterwards leaves a kinematic body kinematic and not static.
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setMassProps(b.mass, Bt(rb.inertiaTensor()));
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    const unsigned c = b.constraints;
    // A factor of 0 on an axis keeps the solver from changing the velocity there. PrepareBodies
    // multiplies its own velocities by the same factors, so gravity and forces respect the frozen
    // axes too.
    body.setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                   c & kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                    c & kFreezeRotationZ ? 0 : 1));
    if (readd) {
        world.addRigidBody(b.body.get(), 1 << b.layer, static_cast<int>(rows[b.layer]));
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::Rehome(const core::GameObject& root) {
    // A body came or went: colliders below it may now belong to another owner.
    std::vector<ColliderSlot*> moved;
    for (auto& [id, s] : colliders) {
        // The search begins at the collider's own transform, so colliders on the root object
        // itself count as below it.
        bool below = false;
        for (const core::Transform* t = &s->collider->transform(); t && !below; t = t->parent())
            below = &t->gameObject() == &root;
        // Comparing owners leaves out colliders that a nearer body already holds, and saves them a
        // rebuild.
        if (below && FindBody(*s->collider) != s->body) moved.push_back(s.get());
    }
    for (ColliderSlot* s : moved) {
        Detach(*s);
        Attach(*s);
    }
}

// Exit events for every pair of a collider leaving the world; during a dispatch they join its
// queue, and enters of that collider not yet delivered are dropped instead.
void PhysicsWorld::Impl::EndPairs(uint64_t id) {
    std::vector<Event> exits;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->a != id && it->b != id) {
            ++it;
            continue;
        }
        bool enterPending = false;
        // Looks from cursor onwards, at events not yet delivered. If the enter is still waiting,
        // nobody has heard of the contact, so cancelling it replaces the exit and receivers never
        // get an exit without its enter.
        for (size_t i = cursor; dispatching && i < queue.size(); ++i)
            if (queue[i].enter && queue[i].a == it->a && queue[i].b == it->b &&
                !queue[i].cancelled) {
                queue[i].cancelled = true;
                enterPending = true;
            }
        if (!enterPending) {
            Event e;
            e.trigger = it->trigger;
            e.a = it->a, e.b = it->b, e.ca = it->ca, e.cb = it->cb;
            e.relativeVelocity = it->relativeVelocity;
            exits.push_back(std::move(e));
        }
        // The pair is erased here, so the next CollectPairs does not report its end a second time.
        it = pairs.erase(it);
    }
    if (exits.empty()) return;
    const bool nested = dispatching;
    queue.insert(queue.end(), exits.begin(), exits.end());
    // During a dispatch the running loop reaches the appended exits by itself; a second loop
    // inside a callback would deliver events out of order.
    if (!nested) Dispatch();
}

void PhysicsWorld::Impl::ApplyLayerMatrix() {
    if (matrixVersion == Physics::matrixVersion()) return;
    matrixVersion = Physics::matrixVersion();
    unsigned changed = 0;
    for (int i = 0; i < Physics::kLayerCount; ++i) {
        const unsigned row = Physics::LayerMask(i);
        // Ignoring layers 3 and 5 changes both rows, so bits 3 and 5 are set and only objects on
        // those layers are refreshed.
        if (row != rows[i]) changed |= 1u << i;
        rows[i] = row;
    }
    if (!changed) return;
    // Pairs already found are not filtered again: new proxies make the broadphase look afresh.
    auto refresh = [&](btCollisionObject* o, int layer) {
        if (!(changed & (1u << layer)) || !o->getBroadphaseHandle()) return;
        // The mask is written to the old proxy first, because refreshBroadphaseProxy creates the
        // new proxy from the old one's group and mask.
        o->getBroadphaseHandle()->m_collisionFilterMask = static_cast<int>(rows[layer]);
        world.refreshBroadphaseProxy(o);
    };
    for (auto& [id, s] : colliders)
        if (s->object) refresh(s->object.get(), s->layer);
    for (auto& b : bodies)
        if (b->inWorld) refresh(b->body.get(), b->layer);
}

// Brings Bullet up to date with colliders that moved, changed shape, layer or owner. Each is
// handled as cheaply as its change allows: a new pose, a new shape on the same object, a rebuilt
// compound, or leaving and attaching again. The last is put off until after the loop.
void PhysicsWorld::Impl::SyncColliders() {
    const SyncStamp now{core::Transform::changes(), core::GameObject::layerChanges(),
                        Collider::shapeChanges()};
    if (now == synced && !membershipChanged) return;
    synced = now;
    membershipChanged = false;
    std::vector<ColliderSlot*> rehome;
    for (auto& [id, sp] : colliders) {
        ColliderSlot& s = *sp;
        Collider& c = *s.collider;
        const core::Transform& t = c.transform();
        // Tested apart from the versions below, which a layer change need not raise. This covers
        // lone objects; a body's layer is compared in PrepareBodies.
        if (s.object && c.gameObject().layer() != s.layer) {
            s.layer = c.gameObject().layer();
            s.object->getBroadphaseHandle()->m_collisionFilterGroup = 1 << s.layer;
            s.object->getBroadphaseHandle()->m_collisionFilterMask =
                static_cast<int>(rows[s.layer]);
            world.refreshBroadphaseProxy(s.object.get());
        }
        if (t.version() == s.transformVersion && c.shapeVersion() == s.shapeVersion) continue;
        s.transformVersion = t.version();
        // Moving in the hierarchy can put a collider under another body. Everything about it then
        // changes, so it is attached anew and the rest of the loop is skipped.
        if (FindBody(c) != s.body) {
            rehome.push_back(&s);
            continue;
        }
        // A changed scale alone also needs a new shape, since sizes are baked in.
        const bool reshape =
            c.shapeVersion() != s.shapeVersion || glm::abs(t.lossyScale()) != s.scale;
        if (s.body) {
            const btTransform local = LocalPose(*s.body, c);
            // When the whole body moves, its children keep their local poses, and the costly
            // compound rebuild is avoided.
            const bool moved = !SameTransform(local, s.local);
            s.local = local;
            // A trigger's new local pose needs no call here: PrepareBodies places triggers from
            // the body's pose before each step.
            if (s.trigger && reshape) BuildShape(s), s.object->setCollisionShape(s.shape.get());
            if (!s.trigger && (reshape || moved)) {
                if (reshape) BuildShape(s);
                RebuildBody(*s.body);
            }
            continue;
        }
        // An empty mesh has no object to move. A mesh with a new shape is attached again as a
        // whole, because its tree, seams and arrays are replaced together.
        if (!s.object || (reshape && dynamic_cast<MeshCollider*>(&c))) {
            if (reshape) rehome.push_back(&s);  // a new mesh: a new object
            continue;
        }
        if (reshape) {
            btCollisionShape* old = s.shape.get();
            BuildShape(s);
            // A different pointer means that cached pair data may still refer to the old shape, so
            // the pairs are cleared and found again.
            if (s.shape.get() != old) {
                s.object->setCollisionShape(s.shape.get());
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                    s.object->getBroadphaseHandle(), &dispatcher);
            }
            s.object->setFriction(c.friction());
        }
        s.object->setWorldTransform(ShapePose(c));
        // The object is marked sleeping if static, so its box would otherwise stay at the old
        // place and pairs and rays would miss it.
        world.updateSingleAabb(s.object.get());
    }
    if (!rehome.empty()) SettleMeshes();  // the old meshes go: none may still be building
    for (ColliderSlot* s : rehome) {
        Detach(*s);
        Attach(*s);
    }
}

// Hands each body's component state to Bullet before the step: activity, settings, pose, then
// velocity. Velocity is worked out here and not by Bullet, in the order queued pushes, gravity,
// drag, spin limit, frozen axes.
void PhysicsWorld::Impl::PrepareBodies(float dt) {
    // Bullet has one iteration count for the whole world, so the dynamic body that asks for the
    // most sets it for all.
    int iterations = 1;
    const glm::vec3 g = Physics::gravity();
    for (auto& bp : bodies) {
        BodySlot& b = *bp;
        Rigidbody& rb = *b.rb;
        const core::Transform& t = rb.transform();
        if (!rb.gameObject().activeInHierarchy()) {
            if (b.inWorld) world.removeRigidBody(b.body.get());
            b.inWorld = false;
            continue;
        }
        if (b.kinematic != rb.isKinematic() || b.mass != rb.mass() ||
            b.constraints != rb.constraints() || b.layer != rb.gameObject().layer())
            Configure(b);
        if (!b.inWorld) {
            world.addRigidBody(b.body.get(), 1 << b.layer, static_cast<int>(rows[b.layer]));
            b.body->setGravity(btVector3(0, 0, 0));
            b.inWorld = true;
            // The inverted version can never equal the real one, so the pose branch below is sure
            // to run. Marking it teleported keeps a returning kinematic body from being swept from
            // where it was last.
            b.transformVersion = ~t.version();  // take the pose from the Transform
            rb.teleported_ = true;
        }
        // WriteBack records the version of its own writes, so a difference here means that
        // something else moved the Transform since.
        if (t.version() != b.transformVersion) {
            const btTransform pose = ObjectPose(t);
            b.body->setWorldTransform(pose);
            // Kinematic motion is swept (Bullet derives its velocity); a teleport is not.
            if (!b.kinematic || rb.teleported_) b.body->setInterpolationWorldTransform(pose);
            b.transformVersion = t.version();
            rb.teleported_ = false;
            world.updateSingleAabb(b.body.get());
        }
        // Placed before the kinematic check, since triggers ride on kinematic bodies as well.
        for (ColliderSlot* s : b.triggers)
            s->object->setWorldTransform(b.body->getWorldTransform() * s->local);
        if (b.kinematic) continue;
        iterations = std::max(iterations, rb.solverIterations());

        const glm::quat r = GlmRotation(b.body->getWorldTransform());
        // The floor avoids a division by zero on an axis without inertia.
        const glm::vec3 inv = 1.0f / glm::max(rb.inertiaTensor(), glm::vec3(1e-9f));
        const glm::mat3 rm = glm::mat3_cast(r);
        // The inertia is given in body axes but torques in world axes, so the inverse is rotated:
        // to the body, divide, and back.
        const glm::mat3 invInertia =
            rm * glm::mat3(inv.x, 0, 0, 0, inv.y, 0, 0, 0, inv.z) * glm::transpose(rm);
        const Rigidbody::Queued& ql = rb.linear_;
        const Rigidbody::Queued& qa = rb.angular_;
        // Forces and accelerations act over the step, impulses and velocity changes at once. At
        // mass 2 and dt 0.02, a force of 10 adds 0.1 and an impulse of 10 adds 5.
        glm::vec3 v =
            rb.velocity_ + ql.deltaV + ql.accel * dt + (ql.force * dt + ql.impulse) / rb.mass();
        glm::vec3 w = rb.angularVelocity_ + qa.deltaV + qa.accel * dt +
                      invInertia * (qa.force * dt + qa.impulse);
        if (rb.useGravity()) v += g * dt;
        // Drag 2 at dt 0.02 keeps 96 percent of the speed. The floor at zero stops very strong
        // drag from reversing the motion.
        v *= std::max(0.0f, 1.0f - rb.drag() * dt);
        w *= std::max(0.0f, 1.0f - rb.angularDrag() * dt);
        const float speed = glm::length(w);
        // Scales the whole vector, so the spin slows but keeps its axis: speed 14 with a limit of
        // 7 is halved.
        if (speed > rb.maxAngularVelocity()) w *= rb.maxAngularVelocity() / speed;
        v *= Glm(b.body->getLinearFactor());
        w *= Glm(b.body->getAngularFactor());
        // Emptied once used, so a force acts for one step and has to be queued again to last.
        rb.linear_ = {};
        rb.angular_ = {};
        b.body->setLinearVelocity(Bt(v));
        b.body->setAngularVelocity(Bt(w));
        b.preStepVelocity = v;
    }
    world.getSolverInfo().m_numIterations = iterations;
}

// Copies the simulated poses and velocities of dynamic bodies to their components. Kinematic
// bodies are led by their Transform, so nothing is written to them.
void PhysicsWorld::Impl::WriteBack() {
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        if (b->kinematic) {
            b->preStepVelocity = Glm(b->body->getLinearVelocity());  // derived from its motion
            continue;
        }
        const btTransform& pose = b->body->getWorldTransform();
        b->rb->transform().SetPositionAndRotation(Glm(pose.getOrigin()), GlmRotation(pose));
        b->rb->velocity_ = Glm(b->body->getLinearVelocity());
        b->rb->angularVelocity_ = Glm(b->body->getAngularVelocity());
    }
    // Only after every write: a parent's write moves its children too.
    for (auto& b : bodies) {
        if (!b->inWorld || b->kinematic) continue;
        // Taking over the new versions marks these moves as our own. Otherwise the next step would
        // treat each simulated body as moved from outside and send its pose back to Bullet.
        b->transformVersion = b->rb->transform().version();
        for (ColliderSlot* s : b->solids) s->transformVersion = s->collider->transform().version();
        for (ColliderSlot* s : b->triggers)
            s->transformVersion = s->collider->transform().version();
    }
}

// Turns Bullet's contact points into touching pairs of colliders and queues the difference to the
// last step. A body's manifold can cover several children, so points are sorted by collider pair
// and not by manifold.
void PhysicsWorld::Impl::CollectPairs() {
    auto velocityOf = [](const ColliderSlot* s) {
        return s->body ? s->body->preStepVelocity : glm::vec3(0.0f);
    };
    std::map<std::pair<uint64_t, uint64_t>, Pair> next;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderSlot* s0 = engine::physics::SlotOf(m->getBody0(), p.m_index0);
            ColliderSlot* s1 = engine::physics::SlotOf(m->getBody1(), p.m_index1);
            if (!s0 || !s1 || s0 == s1) continue;
            // The lower id becomes side a. When that is Bullet's second object, the sides swap and
            // the normal is turned below, so it points towards a in both cases.
            const bool flip = s0->collider->id() > s1->collider->id();
            const ColliderSlot* a = flip ? s1 : s0;
            const ColliderSlot* b = flip ? s0 : s1;
            const std::pair key{a->collider->id(), b->collider->id()};
            // Touching begins at zero distance; an existing pair lasts while Bullet keeps a
            // point, so resting contacts do not flicker.
            Pair probe;
            probe.a = key.first, probe.b = key.second;
            const bool known = std::binary_search(pairs.begin(), pairs.end(), probe);
            // Bullet also keeps points slightly apart. A gap of 0.01 does not start a contact, but
            // it continues one known from the last step, and it is added once another point has
            // started the pair.
            if (p.getDistance() > 0 && !known && !next.count(key)) continue;
            Pair& pair = next[key];
            if (!pair.ca) {
                pair.a = key.first, pair.b = key.second;
                pair.ca = a->collider, pair.cb = b->collider;
                pair.trigger = a->trigger || b->trigger;
                // Set once per pair, from velocities taken before solving; a static collider
                // counts as standing still.
                pair.relativeVelocity = velocityOf(b) - velocityOf(a);
            }
            if (!pair.trigger) {
                const glm::vec3 normal = Glm(p.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
                pair.contacts.push_back({Glm((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f),
                                         normal, p.getDistance()});
            }
        }
    }
    std::vector<Pair> now;
    now.reserve(next.size());
    for (auto& [key, pair] : next) now.push_back(std::move(pair));
    auto toEvent = [](const Pair& p, bool enter) {
        Event e;
        e.enter = enter, e.trigger = p.trigger, e.a = p.a, e.b = p.b, e.ca = p.ca, e.cb = p.cb;
        e.contacts = p.contacts;
        e.relativeVelocity = p.relativeVelocity;
        return e;
    };
    std::vector<Pair> gone, began;
    // Both lists are sorted by id. If 1-2 and 1-3 touched before and 1-3 and 2-3 touch now, then
    // 1-2 has gone, 2-3 has begun and 1-3 gives no event.
    std::set_difference(pairs.begin(), pairs.end(), now.begin(), now.end(),
                        std::back_inserter(gone));
    std::set_difference(now.begin(), now.end(), pairs.begin(), pairs.end(),
                        std::back_inserter(began));
    // Exits are queued before enters, so a receiver hears of the old contact's end before a new
    // one starts.
    for (const Pair& p : gone) queue.push_back(toEvent(p, false));
    for (const Pair& p : began) queue.push_back(toEvent(p, true));
    pairs = std::move(now);
}

void PhysicsWorld::Impl::Dispatch() {
    dispatching = true;
    while (cursor < queue.size()) {
        // Copied out, because a callback may remove a collider and append exits, and the growing
        // queue could move its elements.
        const Event e = queue[cursor++];
        if (!e.cancelled) Deliver(e);
    }
    queue.clear();
    cursor = 0;
    dispatching = false;
}

void PhysicsWorld::Impl::Deliver(const Event& e) {
    // Either collider may be gone by now, in which case neither side is told.
    Collider* ca = e.ca.get();
    Collider* cb = e.cb.get();
    if (!ca || !cb) return;
    auto send = [&](Collider& self, Collider& other, bool flip) {
        // The collider's own object is told first, then the body's object if that is a different
        // one, so no object hears of an event twice.
        core::GameObject* receivers[2] = {&self.gameObject(), nullptr};
        if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != receivers[0])
            receivers[1] = &rb->gameObject();
        Collision collision;
        if (!e.trigger) {
            collision.collider = &other;
            collision.gameObject = &other.gameObject();
            collision.rigidbody = other.attachedRigidbody();
            collision.contacts = e.contacts;
            const float k = flip ? -1.0f : 1.0f;
            // Contacts are stored as side a sees them. For side b both the normals and the
            // relative velocity are reversed.
            for (ContactPoint& cp : collision.contacts) cp.normal *= k;
            collision.relativeVelocity = e.relativeVelocity * k;
        }
        for (core::GameObject* o : receivers) {
            if (!o) continue;
            const auto& list = o->components();
            // Goes by index and asks for the size each time, since a callback may add or remove
            // components on this object.
            for (size_t i = 0; i < list.size(); ++i) {
                auto* b = dynamic_cast<core::Behaviour*>(list[i].get());
                if (!b || !b->isActiveAndEnabled()) continue;
                if (e.trigger)
                    e.enter ? b->OnTriggerEnter(other) : b->OnTriggerExit(other);
                else
                    e.enter ? b->OnCollisionEnter(collision) : b->OnCollisionExit(collision);
            }
        }
    };
    send(*ca, *cb, false);
    // Looked up again, because the callbacks of the first side may have destroyed either collider.
    if ((ca = e.ca.get()) && (cb = e.cb.get())) send(*cb, *ca, true);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Also installs the system that steps the worlds, so physics starts with the first collider or
// body. An object without a scene uses the active scene's world.
PhysicsWorld& PhysicsWorld::Of(core::GameObject& object) {
    core::Engine::Install<PhysicsSystem>();
    core::Scene* scene = object.scene();
    return scene ? scene->Extension<PhysicsWorld>()
                 : core::SceneManager::GetActiveScene().Extension<PhysicsWorld>();
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world_) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &collider;
    // Set before Attach, so that a second Add for the same collider returns at once.
    collider.world_ = this;
    ColliderSlot& s = *slot;
    impl_->colliders[collider.id()] = std::move(slot);
    impl_->Attach(s);
}

void PhysicsWorld::Remove(Collider& collider) {
    auto it = impl_->colliders.find(collider.id());
    if (collider.world_ != this || it == impl_->colliders.end()) return;
    // Must come before Detach, which clears attachedRigidbody_: delivering the exits uses it to
    // reach the body's object.
    impl_->EndPairs(collider.id());
    impl_->Detach(*it->second);
    // A valid future means the helper may still be writing into the slot's data. The slot is kept,
    // already out of the world, until SettleMeshes has waited for it.
    if (it->second->meshBuild.valid()) impl_->retiredMeshes.push_back(std::move(it->second));
    impl_->colliders.erase(it);
    collider.world_ = nullptr;
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.world_) return;
    auto slot = std::make_unique<BodySlot>();
    slot->rb = &rb;
    rb.world_ = this;
    slot->compound = std::make_unique<btCompoundShape>(false);
    // No motion state is given, so poses are written to the body and read from it directly, in
    // PrepareBodies and WriteBack.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, slot->compound.get());
    info.m_startWorldTransform = ObjectPose(rb.transform());
    slot->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *slot->body;
    body.setUserPointer(slot.get());
    body.setUserIndex(kBodyObject);
    body.setFlags(BT_DISABLE_WORLD_GRAVITY);  // no gyroscopic term either: our rule only
    body.setDamping(0, 0);
    // Bullet does not move sleeping bodies, so the velocities written before each step would have
    // no effect on one.
    body.setActivationState(DISABLE_DEACTIVATION);
    body.setSleepingThresholds(0, 0);
    BodySlot& b = *slot;
    impl_->bodies.push_back(std::move(slot));
    // Runs before the body is added, because its Configure fills in the layer, mass and flags that
    // addRigidBody relies on. The slot is already in the list, so Rehome can find it afterwards.
    impl_->RebuildBody(b);
    impl_->world.addRigidBody(b.body.get(), 1 << b.layer, static_cast<int>(impl_->rows[b.layer]));
    b.body->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
    b.transformVersion = rb.transform().version();
    impl_->Rehome(rb.gameObject());
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    auto it = std::find_if(impl_->bodies.begin(), impl_->bodies.end(),
                           [&](auto& b) { return b->rb == &rb; });
    if (rb.world_ != this || it == impl_->bodies.end()) return;
    std::unique_ptr<BodySlot> slot = std::move(*it);
    // Taken out of the list before its colliders are attached again, or FindBody would give them
    // the same body back.
    impl_->bodies.erase(it);
    rb.world_ = nullptr;
    // Its colliders fall to the next body up, or become static.
    std::vector<ColliderSlot*> owned(slot->solids);
    owned.insert(owned.end(), slot->triggers.begin(), slot->triggers.end());
    for (ColliderSlot* s : owned) {
        impl_->Detach(*s);
        impl_->Attach(*s);
    }
    // The slot is held until here because Detach still rebuilds the body's compound after each
    // solid leaves.
    if (slot->inWorld) impl_->world.removeRigidBody(slot->body.get());
}

// The order matters: syncing may add meshes, so settling follows it; bodies then take poses from
// Transforms; and events go out last, when poses and velocities are written back and callbacks may
// change the world.
void PhysicsWorld::Step(core::Scene& scene, float dt) {
    // Objects moved to another scene take their colliders and bodies along.
    std::vector<Collider*> strayColliders;
    for (auto& [id, s] : impl_->colliders)
        if (s->collider->gameObject().scene() != &scene) strayColliders.push_back(s->collider);
    std::vector<Rigidbody*> strayBodies;
    for (auto& b : impl_->bodies)
        if (b->rb->gameObject().scene() != &scene) strayBodies.push_back(b->rb);
    // Bodies move first, so the colliders that follow find their owner already in the new world.
    // Both are collected beforehand, since moving them changes the lists looped over.
    for (Rigidbody* rb : strayBodies) Remove(*rb), Of(rb->gameObject()).Add(*rb);
    for (Collider* c : strayColliders) Remove(*c), Of(c->gameObject()).Add(*c);

    impl_->ApplyLayerMatrix();
    impl_->SyncColliders();
    impl_->SettleMeshes();
    impl_->PrepareBodies(dt);
    // With zero substeps Bullet takes one step of exactly dt, with no splitting and no
    // interpolation.
    impl_->world.stepSimulation(dt, 0);
    impl_->WriteBack();
    impl_->CollectPairs();
    impl_->Dispatch();
}

namespace {

// The nearest front-facing hit on the mask: Wanted sorts whole objects out before their shapes
// are searched, the layer test here a body's children.
struct MaskedRay : btCollisionWorld::ClosestRayResultCallback {
    MaskedRay(const btVector3& from, const btVector3& to, int layerMask,
              QueryTriggerInteraction triggers)
        : ClosestRayResultCallback(from, to),
          mask(static_cast<unsigned>(layerMask)),
          withTriggers(triggers == QueryTriggerInteraction::Collide) {
        // Makes triangles seen from behind let the ray through.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    unsigned mask = 0;
    bool withTriggers = false;
    Collider* collider = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(proxy, mask, withTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound Bullet puts the child's number here. Simple shapes give no info, and
        // SlotOf then ignores the -1 for a lone collider.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderSlot* s = engine::physics::SlotOf(r.m_collisionObject, child);
        // Returning the present fraction leaves the ray's reach as it was, so a child on another
        // layer does not hide what lies behind it.
        if (!s || !(mask & (1u << s->collider->gameObject().layer()))) return m_closestHitFraction;
        collider = s->collider;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    bool Take(RaycastHit& hit, float reach) const {
        if (!hasHit() || !collider) return false;
        hit.collider = collider;
        hit.point = Glm(m_hitPointWorld);
        hit.normal = glm::normalize(Glm(m_hitNormalWorld));
        // The fraction refers to the shortened ray: 0.2 of a reach of 50 is 10 units, whatever the
        // length of direction was.
        hit.distance = m_closestHitFraction * reach;
        return true;
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           int layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) {
    const float len = glm::length(direction);
    // Rejected before the division by len below; a direction of almost no length is a miss.
    if (len < 1e-9f || maxDistance <= 0) return false;
    impl_->SyncColliders();  // colliders changed since the step count at once
    impl_->SettleMeshes();
    const float reach = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = Bt(origin), to = Bt(origin + direction / len * reach);
    MaskedRay cb(from, to, layerMask, triggers);
    impl_->world.rayTest(from, to, cb);
    return cb.Take(hit, reach);
}

void PhysicsWorld::Gather(const glm::vec3& min, const glm::vec3& max, int layerMask,
                          QueryTriggerInteraction triggers, std::vector<const void*>& out) {
    // Only boxes are compared here, and a mesh has its box before its tree is ready, so there is
    // no need to settle. The proxies handed out stay valid only until an object leaves or is
    // refreshed.
    impl_->SyncColliders();
    struct Collect : btBroadphaseAabbCallback {
        unsigned mask = 0;
        bool withTriggers = false;
        std::vector<const void*>* out = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            if (Wanted(proxy, mask, withTriggers)) out->push_back(proxy);
            return true;
        }
    } cb;
    cb.mask = static_cast<unsigned>(layerMask);
    cb.withTriggers = triggers == QueryTriggerInteraction::Collide;
    cb.out = &out;
    impl_->broadphase.aabbTest(Bt(min), Bt(max), cb);
}

bool PhysicsWorld::RaycastCollider(const Collider& collider, const glm::vec3& origin,
                                   const glm::vec3& direction, float maxDistance, RaycastHit& hit) {
    const float len = glm::length(direction);
    if (len < 1e-9f || maxDistance <= 0) return false;
    impl_->SyncColliders();
    impl_->SettleMeshes();
    auto it = impl_->colliders.find(collider.id());
    if (it == impl_->colliders.end()) return false;
    const ColliderSlot& s = *it->second;
    // A solid on a body has no object of its own, so the whole body is tested and Alone keeps this
    // child's hits.
    const btCollisionObject* object = s.object ? s.object.get()
                                      : s.body ? s.body->body.get()
                                               : nullptr;
    if (!object) return false;
    // Any layer and triggers too: the shape is asked for, and of a body only this child.
    struct Alone : MaskedRay {
        using MaskedRay::MaskedRay;
        const ColliderSlot* only = nullptr;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            // Hits on sibling children leave the fraction alone, so a sibling in front does not
            // block the ray.
            if (engine::physics::SlotOf(r.m_collisionObject, child) != only)
                return m_closestHitFraction;
            return MaskedRay::addSingleResult(r, normalInWorld);
        }
    };
    const float reach = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = Bt(origin), to = Bt(origin + direction / len * reach);
    Alone cb(from, to, Physics::kAllLayers, QueryTriggerInteraction::Collide);
    cb.only = &s;
    btTransform fromPose = btTransform::getIdentity(), toPose = btTransform::getIdentity();
    fromPose.setOrigin(from);
    toPose.setOrigin(to);
    // Tests this one object directly, without the broad phase and its layer and trigger filter.
    btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(object),
                                    object->getCollisionShape(), object->getWorldTransform(), cb);
    return cb.Take(hit, reach);
}

bool PhysicsWorld::RaycastAmong(const std::vector<const void*>& gathered, const glm::vec3& origin,
                                const glm::vec3& direction, float maxDistance, int layerMask,
                                RaycastHit& hit, QueryTriggerInteraction triggers) {
    // Does not sync: that could replace proxies which the gathered list still points at. Meshes do
    // need settling, since Gather leaves them.
    impl_->SettleMeshes();
    const float len = glm::length(direction);
    if (len < 1e-9f || maxDistance <= 0) return false;
    const float reach = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = Bt(origin), to = Bt(origin + direction / len * reach);
    MaskedRay cb(from, to, layerMask, triggers);
    btTransform fromPose = btTransform::getIdentity(), toPose = btTransform::getIdentity();
    fromPose.setOrigin(from);
    toPose.setOrigin(to);
    // The direction is the whole ray and not a unit vector, so the box test runs from 0 to 1. A
    // ray 10 long in x from the origin has inverse 0.1 and crosses a box from 2 to 4 between 0.2
    // and 0.4.
    const btVector3 d = to - from;
    const btVector3 inverse(d.x() == 0 ? BT_LARGE_FLOAT : 1 / d.x(),
                            d.y() == 0 ? BT_LARGE_FLOAT : 1 / d.y(),
                            d.z() == 0 ? BT_LARGE_FLOAT : 1 / d.z());
    // Picks for each axis which box side the ray meets first.
    const unsigned signs[3] = {inverse.x() < 0, inverse.y() < 0, inverse.z() < 0};
    for (const void* p : gathered) {
        // The broad phase's own box test first, as the world's ray walk makes it, so both see
        // the same objects.
        const auto* proxy = static_cast<const btDbvtProxy*>(p);
        btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
        btScalar lambda = 1;
        if (!btRayAabb2(from, inverse, signs, bounds, lambda, 0, 1)) continue;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // One callback serves all objects: it keeps the closest fraction so far, and a later
        // object has to beat it.
        btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                        object->getWorldTransform(), cb);
    }
    return cb.Take(hit, reach);
}

int PhysicsWorld::RebuildBroadphase(const glm::vec3& min, const glm::vec3& max, int subdivisions) {
    impl_->SyncColliders();
    // Both of Bullet's trees are rebuilt, for moving and for resting objects. The limit is at
    // least 2, whatever the caller passes.
    for (btDbvt& tree : impl_->broadphase.m_sets) tree.optimizeTopDown(std::max(2, subdivisions));
    // Written as a negated test, so a NaN bound also counts as an empty region.
    if (!(min.x <= max.x && min.y <= max.y && min.z <= max.z)) return 0;
    const btVector3 lo = Bt(min), hi = Bt(max);
    int outside = 0;
    const btCollisionObjectArray& objects = impl_->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btVector3 a, b;
        objects[i]->getCollisionShape()->getAabb(objects[i]->getWorldTransform(), a, b);
        // A box that merely touches the region is not counted as outside.
        if (!TestAabbAgainstAabb2(a, b, lo, hi)) ++outside;
    }
    return outside;
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                 QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    impl_->SyncColliders();
    impl_->SettleMeshes();
    // The floor lets a radius of zero or less work as a tiny probe.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self = nullptr;
        unsigned mask = 0;
        bool withTriggers = false;
        // Keyed by id, which reports a collider once however many points it yields and leaves the
        // result in creation order.
        std::map<uint64_t, Collider*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return Wanted(proxy, mask, withTriggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int i0, const btCollisionObjectWrapper* w1, int, int i1) override {
            // Bullet also reports points that are near but apart; they do not count as overlap.
            if (cp.getDistance() > 0) return 0;
            // Bullet may pass the probe on either side, so the other object is picked by comparing
            // with it, along with that side's index.
            const bool zeroIsSelf = w0->getCollisionObject() == self;
            ColliderSlot* s = engine::physics::SlotOf(
                zeroIsSelf ? w1->getCollisionObject() : w0->getCollisionObject(),
                zeroIsSelf ? i1 : i0);
            if (s && (mask & (1u << s->collider->gameObject().layer())))
                found[s->collider->id()] = s->collider;
            return 0;
        }
    } cb;
    cb.self = &probe;
    cb.mask = static_cast<unsigned>(layerMask);
    cb.withTriggers = triggers == QueryTriggerInteraction::Collide;
    impl_->world.contactTest(&probe, cb);
    for (auto& [id, c] : cb.found) out.push_back(c);
}

}  // namespace engine::physics
