/*
 * Steps the enabled animators and writes their clips' values into objects. AnimSystem calls
 * Advance with scaled or unscaled time; Advance goes through the layers in order, moving the time,
 * collecting crossed events, taking at most one transition and then sampling. Enter is the common
 * way into a state for SetController, Play and Take, and resets the flags that Advance and Sample
 * depend on. Values in params_ follow the controller's parameter order, so the two must be
 * replaced together.
 */
#include "engine/anim/animator.h"

#include "engine/anim/anim_bindings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine::anim {

namespace {

using core::GameObject;
using core::Time;

constexpr int kMaxLoopsPerUpdate = 64;  // a huge step raises a looping event this often at most

// Enabled animators in enabling order; disabling leaves a hole, compacted after each pass so
// the list never changes under the loop.
std::vector<Animator*> g_animators;
core::OnReset g_reset([] { g_animators.clear(); });

class AnimSystem : public core::System {
  public:
    void Animate() override {
        // The count is fixed up front, so an animator enabled during the pass is appended past n
        // and first runs in the next pass. Indexing is needed because that append may reallocate
        // the vector.
        const size_t n = g_animators.size();
        for (size_t i = 0; i < n; ++i) {
            Animator* a = g_animators[i];
            if (!a) continue;
            a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime
                                                                         : Time::deltaTime);
        }
        // Holes are removed only after the loop, when no index into the list is in use.
        std::erase(g_animators, nullptr);
    }
};

// Walks one child per path segment, so "panel/title" finds panel, then title below it. An empty
// path yields no segments and returns the root; a missing child ends the walk with null.
GameObject* FindPath(GameObject& root, const std::string& path) {
    GameObject* o = &root;
    std::stringstream parts(path);
    std::string part;
    while (o && std::getline(parts, part, '/')) {
        core::Transform* child = o->transform().Find(part);
        o = child ? &child->gameObject() : nullptr;
    }
    return o;
}

}  // namespace

void Animator::Install() {
    core::Engine::Install<AnimSystem>();
}

void Animator::OnEnable() {
    g_animators.push_back(this);
    for (LayerState& l : layers_) l.held = false;  // what it holds may have moved meanwhile
}

void Animator::OnDisable() {
    // Nulling the slot instead of erasing it keeps the other indices steady when an animator is
    // disabled from inside the pass.
    std::replace(g_animators.begin(), g_animators.end(), this, static_cast<Animator*>(nullptr));
}

// Restarts everything from the new controller's defaults; null leaves the animator idle. Bindings
// must go too, since they are keyed by the address of clips that the old controller may have been
// keeping alive.
void Animator::SetController(std::shared_ptr<const AnimController> controller) {
    controller_ = std::move(controller);
    params_.clear();
    layers_.clear();
    bindings_.clear();
    if (!controller_) return;
    for (const AnimParameter& p : controller_->parameters) params_.push_back(p.defaultValue);
    layers_.resize(controller_->layers.size());
    // A layer without states is not entered, because its default index would point at nothing.
    for (size_t i = 0; i < layers_.size(); ++i)
        if (!controller_->layers[i].states.empty())
            Enter(static_cast<int>(i), controller_->layers[i].defaultState, 0);
}

// Makes the next Sample resolve the paths again, for use after objects below this one have
// changed. Clearing held lets a finished state write its final values to the new targets.
void Animator::Rebind() {
    bindings_.clear();
    for (LayerState& l : layers_) l.held = false;
}

// Time is kept in seconds: 0.5 into a 2 second clip gives 1. Fresh lets an event at exactly the
// start time fire, and clearing held makes sure the state is sampled at least once. Layer and
// state must be valid indices.
void Animator::Enter(int layer, int state, float normalizedTime) {
    LayerState& l = layers_[layer];
    l.state = state;
    l.time = normalizedTime * controller_->layers[layer].states[state].clip->duration;
    l.fresh = true;
    l.held = false;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (!controller_) {
        core::log::Warn("Animator on '{}': no controller to play '{}'", name(), state);
        return;
    }
    for (int li = 0; li < layerCount(); ++li) {
        // A negative layer searches all of them and plays the state in the first layer that has
        // it.
        if (layer >= 0 && li != layer) continue;
        const int si = controller_->layers[li].FindState(state);
        if (si < 0) continue;
        // Negative infinity means "play unless already playing": the current state carries on
        // undisturbed, and any other state starts from 0.
        if (std::isinf(normalizedTime) && normalizedTime < 0) {
            if (layers_[li].state == si) return;
            normalizedTime = 0;
        }
        Enter(li, si, normalizedTime);
        // Writes the start pose at once instead of waiting for the next pass. A disabled animator
        // gets it on its first Advance after enabling.
        if (isActiveAndEnabled()) Sample(li);
        return;
    }
    core::log::Warn("Animator on '{}': no state '{}' in controller '{}'", name(), state,
                    controller_->name);
}

// The type must match as well as the name, so SetBool on a trigger warns and changes nothing. The
// getters then return false or 0.
int Animator::FindParam(const std::string& n, AnimParamType type) const {
    const int i = controller_ ? controller_->FindParameter(n) : -1;
    if (i < 0 || controller_->parameters[i].type != type) {
        core::log::Warn("Animator on '{}': no parameter '{}' of that type", name(), n);
        return -1;
    }
    return i;
}

void Animator::SetTrigger(const std::string& n) {
    // Stays set until a transition that tests it is taken or ResetTrigger is called, so it can
    // wait for an exit time.
    if (int i = FindParam(n, AnimParamType::Trigger); i >= 0) params_[i] = 1;
}
void Animator::ResetTrigger(const std::string& n) {
    if (int i = FindParam(n, AnimParamType::Trigger); i >= 0) params_[i] = 0;
}
void Animator::SetBool(const std::string& n, bool v) {
    if (int i = FindParam(n, AnimParamType::Bool); i >= 0) params_[i] = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& n) const {
    const int i = FindParam(n, AnimParamType::Bool);
    return i >= 0 && params_[i] > 0.5f;
}
void Animator::SetFloat(const std::string& n, float v) {
    if (int i = FindParam(n, AnimParamType::Float); i >= 0) params_[i] = v;
}
float Animator::GetFloat(const std::string& n) const {
    const int i = FindParam(n, AnimParamType::Float);
    return i >= 0 ? params_[i] : 0.0f;
}
void Animator::SetInteger(const std::string& n, int v) {
    // Stored as a float like the other types, so whole numbers are exact up to 16,777,216 in size.
    if (int i = FindParam(n, AnimParamType::Int); i >= 0) params_[i] = static_cast<float>(v);
}
int Animator::GetInteger(const std::string& n) const {
    const int i = FindParam(n, AnimParamType::Int);
    return i >= 0 ? static_cast<int>(std::lround(params_[i])) : 0;
}

AnimStateInfo Animator::GetCurrentState(int layer) const {
    if (layer < 0 || layer >= layerCount() || layers_[layer].state < 0) return {};
    const AnimState& s = CurrentState(layer);
    return {s.name, NormalizedTime(layer), s.clip->duration, s.loop};
}

// Does no checks: callers first make sure the layer exists and its state is not negative.
const AnimState& Animator::CurrentState(int layer) const {
    return controller_->layers[layer].states[layers_[layer].state];
}

float Animator::NormalizedTime(int layer) const {
    const float length = CurrentState(layer).clip->duration;
    return length > 0 ? layers_[layer].time / length : 1.0f;
}

bool Animator::Holds(const AnimTransition& t, int layer) const {
    if (t.exitTime && NormalizedTime(layer) < *t.exitTime) return false;
    for (const AnimCondition& c : t.conditions) {
        const int i = controller_->FindParameter(c.parameter);
        // An unknown parameter blocks the transition, which lets Take index the parameters without
        // checking again.
        if (i < 0) return false;
        const float v = params_[i];
        bool ok = false;
        switch (c.mode) {
            case AnimConditionMode::If:
                ok = v > 0.5f;
                break;
            case AnimConditionMode::IfNot:
                ok = v <= 0.5f;
                break;
            case AnimConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimConditionMode::Equals:
                // Both sides are rounded so that values stored as floats compare as whole numbers.
                ok = std::lround(v) == std::lround(c.threshold);
                break;
            case AnimConditionMode::NotEqual:
                ok = std::lround(v) != std::lround(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// The first transition that holds wins, so list order is priority. The name test keeps an
// any-state transition from restarting its own target on each update, while a state's own
// transition may lead back to itself.
const AnimTransition* Animator::FindTransition(int layer) const {
    const AnimState& current = CurrentState(layer);
    for (const AnimTransition& t : controller_->layers[layer].anyState)
        if (t.to != current.name && Holds(t, layer)) return &t;
    for (const AnimTransition& t : current.transitions)
        if (Holds(t, layer)) return &t;
    return nullptr;
}

// Expects a transition that Holds has just accepted. Resets only the triggers this transition
// tested; others stay set for later ones.
void Animator::Take(int layer, const AnimTransition& t) {
    for (const AnimCondition& c : t.conditions) {
        const int i = controller_->FindParameter(c.parameter);
        if (controller_->parameters[i].type == AnimParamType::Trigger) params_[i] = 0;
    }
    const int target = controller_->layers[layer].FindState(t.to);
    if (target < 0) {
        core::log::Warn("Animator on '{}': transition to unknown state '{}'", name(), t.to);
        return;
    }
    Enter(layer, target, 0);
}

// Events whose time the play head crossed in (from, to] (from the start inclusive when fresh),
// once per loop cycle for looping states.
void Animator::CollectEvents(int layer, float from, std::vector<std::string>& out) const {
    const LayerState& l = layers_[layer];
    const AnimState& s = CurrentState(layer);
    const AnimClip& clip = *s.clip;
    if (clip.events.empty()) return;  // most clips have none: no cycles to count
    const float length = clip.duration;
    const bool loop = s.loop && length > 0;
    // With length 2, from 3.5 and time 4.5, cycles 1 and 2 are scanned: an event at 1.8 fires at
    // 3.8 and one at 0.5 fires at 4.5. States that do not loop use cycle 0 alone.
    const int first = loop ? static_cast<int>(std::floor(std::max(0.0f, from) / length)) : 0;
    const int last =
        loop ? std::min(static_cast<int>(std::floor(l.time / length)), first + kMaxLoopsPerUpdate)
             : 0;
    for (int cycle = first; cycle <= last; ++cycle)
        for (const AnimClipEvent& e : clip.events) {
            const float t = e.time + cycle * length;
            // Leaving out from avoids raising an event twice when one step ends exactly on it and
            // the next begins there. A fresh state has had no earlier step, so it includes from.
            if ((l.fresh ? t >= from : t > from) && t <= l.time) out.push_back(e.name);
        }
}

void Animator::Advance(float dt) {
    if (!controller_ || !isActiveAndEnabled()) return;
    // Events are raised after all layers are done, because a handler may call Play or
    // SetController and change the layers under the loop.
    std::vector<std::string> events;
    bool written = false;  // a layer below wrote: those above must write too, to win
    for (int li = 0; li < layerCount(); ++li) {
        LayerState& l = layers_[li];
        if (l.state < 0) continue;
        const float from = l.time;
        l.time += dt * controller_->layers[li].states[l.state].speed;
        // Comes before the transition so that events crossed in the state's last step still fire,
        // read from the state being left.
        CollectEvents(li, from, events);
        // Must precede Take, since Enter sets fresh again for the new state.
        l.fresh = false;
        if (const AnimTransition* t = FindTransition(li)) Take(li, *t);
        // A finished state that does not loop wrote its last keys already: a screen's "hidden"
        // or a message that has faded sits like that most of the time.
        if (written || !l.held || l.time < CurrentState(li).clip->duration) {
            Sample(li);
            written = true;
        }
    }
    for (const std::string& e : events) onEvent(e);
}

void Animator::Sample(int layer) {
    const LayerState& l = layers_[layer];
    const AnimState& s = CurrentState(layer);
    const AnimClip& clip = *s.clip;
    const float length = clip.duration;
    // Looping time wraps, so 5 seconds in a 2 second clip samples at 1; otherwise it stops at the
    // end. The stored time itself keeps growing, which exit times and event cycles rely on.
    const float t = s.loop && length > 0 ? std::fmod(l.time, length) : std::min(l.time, length);
    // Marks that the final values are being written now, so Advance can skip this layer until it
    // is entered again, rebound or overwritten from below.
    layers_[layer].held = !s.loop && l.time >= length;
    const std::vector<Binding>& bound = Bind(clip);
    for (size_t i = 0; i < clip.tracks.size(); ++i)
        if (GameObject* target = bound[i].target.get())
            bound[i].property->set(*target, clip.tracks[i].Sample(t));
}

// Resolves a clip's tracks on first use and keeps the result by clip address, so path lookups and
// warnings happen once per clip until the bindings are cleared.
const std::vector<Animator::Binding>& Animator::Bind(const AnimClip& clip) {
    auto [it, added] = bindings_.try_emplace(&clip);
    if (!added) return it->second;
    for (const AnimTrack& track : clip.tracks) {
        Binding b;
        GameObject* target = FindPath(gameObject(), track.path);
        const AnimProperty* property = AnimBindings::Find(track.property);
        if (!target)
            core::log::Warn("Animator on '{}': clip '{}' animates '{}', which is not there", name(),
                            clip.name, track.path);
        else if (!property)
            core::log::Warn("Animator on '{}': clip '{}' animates unknown property '{}'", name(),
                            clip.name, track.property);
        else if (ComponentCount(property->type) != track.components)
            core::log::Warn("Animator on '{}': clip '{}' gives '{}' {} values, it takes {}", name(),
                            clip.name, track.property, track.components,
                            ComponentCount(property->type));
        else
            b = {target, property};
        // Added even when the track could not be resolved, because Sample pairs bindings with
        // tracks by index.
        it->second.push_back(b);
    }
    return it->second;
}

}  // namespace engine::anim
