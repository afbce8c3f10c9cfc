/*
 * Connects components to their object, the scheduler and the engine's frame loop. Timed calls and
 * routines are filed under the component's address, so the destructors withdraw them before it
 * becomes invalid. SetEnabled runs the enable and disable hooks only on an awakened behaviour of
 * an active object.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scheduler.h"

namespace engine::core {

Component::~Component() {
    scheduler::ForgetOwner(this);
}

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name();
}
const std::string& Component::tag() const {
    return owner_->tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return owner_->CompareTag(tag);
}

// The interval of -1 marks a call that fires once.
void Component::Invoke(const std::string& name, double delay, std::function<void()> fn) {
    scheduler::Invoke(this, name, delay, -1.0, std::move(fn));
}
void Component::InvokeRepeating(const std::string& name, double delay, double interval,
                                std::function<void()> fn) {
    // Clamped so that a negative interval, say -2, becomes 0 and is not taken for a single call.
    scheduler::Invoke(this, name, delay, std::max(0.0, interval), std::move(fn));
}
void Component::CancelInvoke(const std::string& name) {
    scheduler::Cancel(this, &name);
}
// A null name stands for every timed call of this component.
void Component::CancelInvoke() {
    scheduler::Cancel(this, nullptr);
}
bool Component::IsInvoking(const std::string& name) const {
    return scheduler::IsInvoking(this, &name);
}
bool Component::IsInvoking() const {
    return scheduler::IsInvoking(this, nullptr);
}

void Behaviour::FixedUpdate() {
    Engine::DropHook(this, kFixedUpdate);
}
// An override must not call this base version, or it would drop its own hook from the frame loop.
void Behaviour::Update() {
    Engine::DropHook(this, kUpdate);
}
void Behaviour::LateUpdate() {
    Engine::DropHook(this, kLateUpdate);
}

// Runs before ~Component, so routines and the registry entry go first and the timed calls last.
Behaviour::~Behaviour() {
    scheduler::StopAll(this);
    Engine::Unregister(this);
}

bool Behaviour::isActiveAndEnabled() const {
    const GameObject& o = gameObject();
    return enabled_ && o.activeInHierarchy() && !o.pendingConstruction_;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine::NoteLive(this);
    const GameObject& o = gameObject();
    // Only the flag changes here; no hook runs.
    if (!o.activeInHierarchy() || o.pendingConstruction_ || !awakened_) return;
    if (enabled) {
        OnEnable();
        // Start is queued rather than called, so it comes after OnEnable.
        Engine::QueueStart(this);
    } else {
        OnDisable();
    }
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    // Release hands the coroutine over to the scheduler.
    return scheduler::Start(this, routine.Release());
}
void Behaviour::StopRoutine(RoutineId id) {
    scheduler::Stop(id);
}
void Behaviour::StopAllRoutines() {
    scheduler::StopAll(this);
}

}  // namespace engine::core
