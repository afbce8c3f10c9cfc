/*
 * Builds, activates, searches and tears down the object tree. Create links an object under its
 * parent or a scene's roots and Attach adds components, running their hooks at once unless a
 * construction scope holds them back until the outermost one ends. Later changes of the active
 * flag flow down through PropagateActive, which wakes or disables the objects whose effective
 * state flips. Destroy only queues with the Engine, whose flush comes back to RemoveComponent and
 * DestroyImmediate, where hooks run before memory is released.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"

#include <algorithm>

namespace engine::core {

namespace {
int g_constructionDepth = 0;
std::vector<Ref<GameObject>> g_pending;
}  // namespace

ConstructionScope::ConstructionScope() {
    ++g_constructionDepth;
}

ConstructionScope::~ConstructionScope() {
    // Only the outermost scope goes on: an Instantiate nested in a prefab takes the depth from 2
    // to 1 and returns here.
    if (--g_constructionDepth > 0) return;
    // Moved out first, so an Awake that instantiates something fills and flushes a list of its
    // own.
    auto pending = std::move(g_pending);
    g_pending.clear();
    for (auto& r : pending)
        if (GameObject* o = r.get()) {
            o->pendingConstruction_ = false;
            o->NoteLive();
        }
    // Refs are read again because an earlier hook may have destroyed a later object. Inactive
    // objects are passed over and wake when PropagateActive first finds them active.
    for (auto& r : pending) {
        GameObject* o = r.get();
        if (o && !o->destroyed() && o->activeInHierarchy()) o->AwakeAndEnable();
    }
}

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then components; hooks have already run (Engine destroys in order).
    children_.clear();
    // The cache holds raw component pointers, so it goes before them, and again afterwards in case
    // a component's destructor called GetComponent.
    lookups_.clear();
    components_.clear();
    lookups_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> obj(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    if (parent) {
        GameObject& p = parent->gameObject();
        raw->parent_ = &p;
        raw->scene_ = p.scene_;
        // A child made under an inactive parent starts inactive, so Attach runs no hooks on it.
        raw->activeInHierarchy_ = p.activeInHierarchy_;
        p.children_.push_back(std::move(obj));
    } else {
        Scene* s = SceneManager::BuildingScene();
        if (!s) s = &SceneManager::GetActiveScene();
        raw->scene_ = s;
        s->roots_.push_back(std::move(obj));
    }
    if (g_constructionDepth > 0) {
        raw->pendingConstruction_ = true;
        g_pending.emplace_back(raw);
    }
    return raw;
}

Scene* GameObject::scene() const {
    return scene_;
}

namespace {
uint64_t g_layerChanges = 0;
}

void GameObject::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
    // Counts every call, even one that sets the same layer.
    ++g_layerChanges;
}

uint64_t GameObject::layerChanges() {
    return g_layerChanges;
}

namespace {
uint64_t g_visibilityChanges = 0;
}  // namespace

uint64_t GameObject::visibilityChanges() {
    return g_visibilityChanges;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    // Remembered misses must go too, or GetComponent would keep returning null for the type just
    // added.
    lookups_.clear();
    components_.push_back(std::move(c));
    auto* b = dynamic_cast<Behaviour*>(raw);
    if (b) Engine::Register(b);
    if (b && b->hearsVisibility_) {
        ++visibilityListeners_;
        ++g_visibilityChanges;
    }
    if (pendingConstruction_ || !activeInHierarchy_) return;
    // Set before the call, so an Awake that toggles the object's active state can't be entered
    // twice.
    raw->awakened_ = true;
    raw->Awake();
    // Activity is tested again because Awake may have switched the object off. Start is only
    // queued; the Engine runs it before its next update pass.
    if (b && b->enabled_ && activeInHierarchy_) {
        b->OnEnable();
        Engine::QueueStart(b);
    }
}

void GameObject::AwakeAndEnable() {
    // Indexed, since a hook may add components and reallocate the vector.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->awakened_) {
            c->awakened_ = true;
            c->Awake();
        }
        if (!activeInHierarchy_) return;  // Awake deactivated us
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b && b->enabled_) {
            b->OnEnable();
            Engine::QueueStart(b);
        }
    }
}

void GameObject::RunDisable() {
    for (size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (!b) continue;
        if (b->enabled_ && b->awakened_) b->OnDisable();
        scheduler::StopAll(b);
    }
}

void GameObject::PropagateActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // An unchanged effective state can't alter any descendant's, so the whole subtree is skipped.
    // Setting a child active under an inactive parent therefore runs no hooks until the parent
    // wakes.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    NoteLive();
    if (!pendingConstruction_) {
        if (now)
            AwakeAndEnable();
        else
            RunDisable();
    }
    // Passes the member, not now, because a hook above may have changed it again.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive(activeInHierarchy_);
}

void GameObject::NoteLive() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) Engine::NoteLive(b);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent.
    PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::VisitDepthFirst(bool includeInactive,
                                 const std::function<bool(const GameObject&)>& visit) const {
    // Explicit stack keeps deep hierarchies off the call stack and lets the visitor stop early.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        // Children of a skipped object are never pushed, which drops its whole subtree.
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (!visit(*o)) return;
        // Pushed in reverse so the first child is popped first: with children A and B, all of A's
        // subtree comes before B. The stack holds raw pointers, so a visitor must not delete
        // objects still waiting on it.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
}

GameObject* GameObject::FindChild(const std::string& name) const {
    GameObject* found = nullptr;
    VisitDepthFirst(true, [&](const GameObject& o) {
        if (&o != this && o.name_ == name) found = const_cast<GameObject*>(&o);
        return found == nullptr;
    });
    return found;
}

// Hands ownership to the caller, or null if the object isn't in its list. parent_ and scene_ keep
// their old values.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    return self;
}

void GameObject::RunDestroyHooks() {
    // Depth-first, parent first: OnDisable for what was live, then OnDestroy for what woke.
    std::vector<GameObject*> order;
    // The tree is listed up front because hooks may change the child lists.
    VisitDepthFirst(true, [&](const GameObject& o) {
        order.push_back(const_cast<GameObject*>(&o));
        return true;
    });
    for (GameObject* o : order) {
        // Marked first, so a hook that calls Destroy on this object without a delay queues nothing
        // more.
        o->destroyRequested_ = true;
        if (o->activeInHierarchy_ && !o->pendingConstruction_) o->RunDisable();
        o->activeInHierarchy_ = false;
    }
    for (GameObject* o : order) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awakened_) c->OnDestroy();
            scheduler::ForgetOwner(c);
            // Leaves a null slot in the registry, so a pass in progress keeps its indices.
            if (auto* b = dynamic_cast<Behaviour*>(c)) Engine::Unregister(b);
        }
    }
}

void GameObject::RemoveComponent(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b && b->enabled_ && b->awakened_ && activeInHierarchy_) b->OnDisable();
    if (c->awakened_) c->OnDestroy();
    scheduler::ForgetOwner(c);
    if (b) Engine::Unregister(b);
    if (b && b->hearsVisibility_) {
        --visibilityListeners_;
        ++g_visibilityChanges;
    }
    // Searched only after the hooks, which may have added components and moved the elements. The
    // cache is cleared here for the same reason: OnDestroy may have refilled it.
    auto it =
        std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    lookups_.clear();
    if (it != components_.end()) components_.erase(it);
}

// Null is ignored. With a delay the object isn't marked yet: a delay of 2 requested at time 10
// leaves destroyed() false until a flush at time 12 or later.
void GameObject::Destroy(GameObject* object, double delay) {
    if (object) Engine::QueueDestroy(object, delay);
}

void GameObject::Destroy(Component* component) {
    if (component) Engine::QueueDestroy(component);
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (!object) return;
    // Hooks run while the object is still linked, so they can reach its parent and scene; self
    // then deletes the tree on leaving scope.
    object->RunDestroyHooks();
    std::unique_ptr<GameObject> self = object->DetachFromParent();
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    Scene* persistent = &SceneManager::PersistentScene();
    if (root->scene_ == persistent) return;
    // Must come before scene_ changes, since a root is looked up in the root list of its current
    // scene.
    std::unique_ptr<GameObject> self = root->DetachFromParent();
    root->VisitDepthFirst(true, [persistent](const GameObject& o) {
        const_cast<GameObject&>(o).scene_ = persistent;
        return true;
    });
    persistent->roots_.push_back(std::move(self));
}

GameObject* GameObject::Find(const std::string& name) {
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) {
            if (root->name_ == name && root->activeInHierarchy_) return root;
            GameObject* found = nullptr;
            // Inactive subtrees are skipped, and the first match in depth-first order ends the
            // search.
            root->VisitDepthFirst(false, [&](const GameObject& o) {
                if (o.name_ == name) found = const_cast<GameObject*>(&o);
                return found == nullptr;
            });
            if (found) return found;
        }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            root->VisitDepthFirst(false, [&](const GameObject& o) {
                if (o.tag_ == tag) out.push_back(const_cast<GameObject*>(&o));
                return true;
            });
    return out;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    // Closes after the prefab returns, so without an outer scope Awake has already run when the
    // caller gets the root.
    ConstructionScope scope;
    return prefab(parent);
}

GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    ConstructionScope scope;
    GameObject* root = prefab(parent);
    // Placed inside the scope, so Awake and OnEnable see the final pose.
    if (root) root->transform().SetPositionAndRotation(position, rotation);
    return root;
}

}  // namespace engine::core
