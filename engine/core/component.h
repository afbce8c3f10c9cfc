#pragma once
// Components give game objects their behaviour. A Component belongs to exactly one object and
// lives as long as it; a Behaviour can be enabled and disabled and receives the engine's hooks.
//
// Hook order for one object: Awake and OnEnable when it first becomes active (or at once when
// added to an active object), Start before its first FixedUpdate or Update, then each frame
// FixedUpdate (per fixed step), Update, LateUpdate; OnDisable when it or an ancestor is
// deactivated, OnDestroy when destroyed. Disabled behaviours get no updates and no physics
// callbacks; their timed calls still fire (they are game-time alarms, not updates).
#include "engine/core/object.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace engine::physics {
class Collider;
struct Collision;
}  // namespace engine::physics

namespace engine::core {

class GameObject;
class Transform;
class Routine;
using RoutineId = unsigned long long;

class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;

    // Timed calls by name, in game time: they fire whether or not this component is enabled or
    // its object active, stop when it is destroyed and wait while the time scale is 0.
    void Invoke(const std::string& name, double delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, double delay, double interval,
                         std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    virtual void Awake() {}
    virtual void OnDestroy() {}

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
    bool awakened_ = false;
};

class Behaviour : public Component {
  public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines run as coroutines owned by this behaviour; they stop when it is destroyed or its
    // object deactivated. A routine runs at once up to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The base hooks do nothing, and say so: the frame loop skips them from then on, so the many
    // behaviours that only react to events cost the loop nothing.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnCollisionEnter(const physics::Collision&) {}
    virtual void OnCollisionExit(const physics::Collision&) {}
    virtual void OnTriggerEnter(physics::Collider&) {}
    virtual void OnTriggerExit(physics::Collider&) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnApplicationFocus(bool focused) {}
    // Whether its class overrides OnBecameVisible or OnBecameInvisible (known when added): a
    // frame without a display culls only the renderers of objects with such a behaviour.
    bool hearsVisibility() const { return hearsVisibility_; }

  private:
    friend class GameObject;
    friend class Engine;
    enum Hook : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    bool enabled_ = true;
    bool hearsVisibility_ = false;
    uint8_t hooks_ = kFixedUpdate | kUpdate | kLateUpdate;  // those that may do something
    bool started_ = false;
    bool startQueued_ = false;
    size_t registryIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine::core
