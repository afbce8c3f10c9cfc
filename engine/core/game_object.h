#pragma once
// GameObject: a named, tagged node of a scene with a layer (0-31), an active flag, a Transform
// and components. Objects own their children and components; scenes own their root objects.
// Destroy marks an object and the engine deletes it at the end of the current pass, so
// iteration is never disturbed. Queries over the hierarchy run depth-first, parent first.
// GetComponent remembers what it found for each type until the object's components change:
// the frame asks the same objects for the same components every frame.
#include "engine/core/component.h"
#include "engine/core/transform.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::core {

class Scene;

// One address per component type, the key of GetComponent's memory.
template <class T>
inline constexpr char kComponentKey = 0;

// A behaviour class hears visibility when it (or a base between it and Behaviour) overrides
// either callback: the member pointer's class then is not Behaviour.
template <class T>
constexpr bool OverridesVisibility() {
    if constexpr (std::is_base_of_v<Behaviour, T>)
        return !std::is_same_v<decltype(&T::OnBecameVisible), void (Behaviour::*)()> ||
               !std::is_same_v<decltype(&T::OnBecameInvisible), void (Behaviour::*)()>;
    else
        return false;
}

class GameObject : public Object {
  public:
    // Creates an active object under parent, or as a root of the scene being built (else the
    // active scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    static uint64_t layerChanges();  // grows with every SetLayer of any object

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyRequested_; }
    // Some behaviour of this object overrides the visibility callbacks.
    bool hearsVisibility() const { return visibilityListeners_ > 0; }
    static uint64_t visibilityChanges();  // grows as any object gains or loses such a behaviour

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        if constexpr (OverridesVisibility<T>()) raw->hearsVisibility_ = true;
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        const void* key = &kComponentKey<std::remove_cv_t<T>>;
        for (const auto& [k, found] : lookups_)
            if (k == key) return static_cast<T*>(found);
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        lookups_.emplace_back(key, const_cast<std::remove_cv_t<T>*>(found));
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&](const GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitDepthFirst(includeInactive, [&](const GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Visits this object and its descendants depth-first, parent first; skips inactive subtrees
    // unless includeInactive. The visitor returns false to stop.
    void VisitDepthFirst(bool includeInactive,
                         const std::function<bool(const GameObject&)>& visit) const;
    GameObject* FindChild(const std::string& name) const;  // any depth, depth-first

    // Marks for deletion at the end of the current pass (after delay seconds of game time).
    static void Destroy(GameObject* object, double delay = 0);
    static void Destroy(Component* component);
    static void DestroyImmediate(GameObject* object);
    // Moves a root object (or the root of its tree) into the scene that survives loads.
    static void DontDestroyOnLoad(GameObject* object);
    // First active object with that name in any loaded scene.
    static GameObject* Find(const std::string& name);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend class Behaviour;
    friend class ConstructionScope;
    explicit GameObject(std::string name);

    void Attach(std::unique_ptr<Component> c);
    void AwakeAndEnable();  // for a newly active object: Awake pending components, OnEnable
    void PropagateActive(bool parentActive);
    void NoteLive();  // its behaviours' active state changed
    void RunDisable();
    void RunDestroyHooks();
    void RemoveComponent(Component* c);
    std::unique_ptr<GameObject> DetachFromParent();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int visibilityListeners_ = 0;  // behaviours that hear visibility
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool pendingConstruction_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<std::pair<const void*, void*>> lookups_;  // type key, found (or null)
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

// A template ("prefab"): a function that builds an object tree under parent and returns its
// root. Instantiate builds it with Awake and OnEnable held until the whole tree exists.
using Prefab = std::function<GameObject*(Transform* parent)>;
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// While alive, objects created get their Awake/OnEnable only when the outermost scope ends,
// after the code inside has configured them.
class ConstructionScope {
  public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace engine::core
