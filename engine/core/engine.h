#pragma once
// The frame. Engine::Frame runs one frame of the game on the main thread:
//   fixed steps (while the accumulator holds a whole fixedDeltaTime: Start, FixedUpdate, each
//   system's FixedStep (physics and its contact callbacks), routines waiting for a step)
//   -> Start, Update -> due timed calls and routines -> systems' Animate -> LateUpdate
//   -> systems' Render -> systems' Audio -> pending scene activation.
// Destroyed objects are removed at the end of each pass. Engine modules (physics, rendering,
// audio) plug in as Systems; they are installed once per process and survive Reset, which
// returns every piece of state to that of a fresh process.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine::core {

class Behaviour;
class Component;
class GameObject;

class System {
  public:
    virtual ~System() = default;
    virtual void FixedStep() {}
    virtual void Animate() {}
    virtual void Render() {}
    virtual void Audio() {}
    virtual void Reset() {}  // drop every piece of state; called by Engine::Reset
};

class Engine {
  public:
    // Advances the game by one frame of realDt seconds of wall-clock time.
    static void Frame(double realDt);

    template <class T>
    static T& Install() {
        if (T* s = Find<T>()) return *s;
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        AddSystem(std::type_index(typeid(T)), std::move(sys));
        return ref;
    }
    template <class T>
    static T* Find() {
        return static_cast<T*>(FindSystem(std::type_index(typeid(T))));
    }

    // Class-wide state of game code registers its reset here (tests start from a clean slate).
    static void OnReset(std::function<void()> fn);
    static void Reset();

    static void BroadcastApplicationFocus(bool focused);
    static void RunFixedStep();  // one fixed step, used by the loop and by tests

    // Internal wiring for GameObject and Component.
    static void Register(Behaviour* b);
    static void Unregister(Behaviour* b);
    static void DropHook(Behaviour* b, uint8_t hook);  // its base hook found nothing to do
    // Its started, enabled or active state may have changed: the passes look at it again.
    static void NoteLive(Behaviour* b);
    static void QueueStart(Behaviour* b);
    static void QueueDestroy(GameObject* o, double delay);
    static void QueueDestroy(Component* c);
    static void FlushDestroyed();

  private:
    static void AddSystem(std::type_index type, std::unique_ptr<System> s);
    static System* FindSystem(std::type_index type);
    static void RunStarts();
    template <class F>
    static void ForEachBehaviour(uint8_t hook, F&& f);
};

// Registers a reset at static initialisation: `static OnReset reset([] { Instance = nullptr; });`
struct OnReset {
    explicit OnReset(std::function<void()> fn) { Engine::OnReset(std::move(fn)); }
};

}  // namespace engine::core
