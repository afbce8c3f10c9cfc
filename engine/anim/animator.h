#pragma once
// Animator: plays an AnimController on its object. Each layer is in one state; each update
// advances its time, raises the clip events the play head crossed, takes at most one transition
// and writes the sampled tracks (later layers win); a state that does not loop writes its last
// keys once when it ends and then leaves its objects alone until the state changes, a Play or
// Rebind, or the animator is enabled again. Events reach onEvent after all layers have
// updated, so a handler may Play or set parameters safely. Triggers stay set until a transition
// uses them or ResetTrigger. A disabled animator, or one on an inactive object, does not advance.
// Animators advance in the engine's animation phase (Animator::Install) in game time, or in
// real time with AnimatorUpdateMode::UnscaledTime (UI that plays while the game is paused).
#include "engine/anim/anim_controller.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::anim {

struct AnimProperty;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimStateInfo {
    std::string name;          // empty when the layer has no state
    float normalizedTime = 0;  // grows past 1; its whole part counts loops
    float length = 0;          // seconds
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public core::Behaviour {
  public:
    // Installs the per-frame animation update; the app calls it once at start-up.
    static void Install();

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    core::Event<const std::string&> onEvent;  // clip event names

    // Resets parameters to their defaults and every layer to its default state.
    void SetController(std::shared_ptr<const AnimController> controller);
    const AnimController* controller() const { return controller_.get(); }

    // Plays at once. layer -1: the first layer that has the state. Without a normalized time
    // the current state keeps playing and another state starts from its beginning.
    void Play(const std::string& state, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    AnimStateInfo GetCurrentState(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    // Re-resolves track paths and properties (after the hierarchy below changed).
    void Rebind();
    // Advances by dt seconds when enabled and active; the animation phase calls it, tests may.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct LayerState {
        int state = -1;
        float time = 0;     // seconds into the state, times its speed
        bool fresh = true;  // just entered: events at its start time are still due
        bool held = false;  // wrote the last keys of its state, which does not loop
    };
    struct Binding {
        core::Ref<core::GameObject> target;
        const AnimProperty* property = nullptr;
    };

    int FindParam(const std::string& name, AnimParamType type) const;
    void Enter(int layer, int state, float normalizedTime);
    const AnimState& CurrentState(int layer) const;  // the layer must have a state
    float NormalizedTime(int layer) const;
    bool Holds(const AnimTransition& t, int layer) const;
    const AnimTransition* FindTransition(int layer) const;
    void Take(int layer, const AnimTransition& t);
    void CollectEvents(int layer, float from, std::vector<std::string>& out) const;
    void Sample(int layer);
    const std::vector<Binding>& Bind(const AnimClip& clip);

    std::shared_ptr<const AnimController> controller_;
    std::vector<float> params_;  // by parameter index; bools and triggers as 0/1
    std::vector<LayerState> layers_;
    std::map<const AnimClip*, std::vector<Binding>> bindings_;
};

}  // namespace engine::anim
