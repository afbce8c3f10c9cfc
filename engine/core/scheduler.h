#pragma once
// The engine's clocks for deferred work: timed calls by name (per component, game time) and
// routines. Internal to the engine core; game code uses Component::Invoke and
// Behaviour::StartRoutine.
#include "engine/core/routine.h"

#include <functional>
#include <string>

namespace engine::core {

class Component;
class Behaviour;
using RoutineId = unsigned long long;

namespace scheduler {
void Invoke(Component* owner, const std::string& name, double delay, double interval,
            std::function<void()> fn);
void Cancel(Component* owner, const std::string* name);  // null name: every call of owner
bool IsInvoking(const Component* owner, const std::string* name);
void RunDueCalls();  // fires calls whose time has come, in time then scheduling order
size_t PendingCalls();

RoutineId Start(Behaviour* owner, Routine::Handle h);
void Stop(RoutineId id);
void StopAll(const Behaviour* owner);
void ResumeFrameRoutines();  // frame, game-time, real-time and condition waits
void ResumeFixedStepRoutines();
size_t RunningRoutines();

void ForgetOwner(Component* owner);  // owner destroyed
void Reset();
}  // namespace scheduler

}  // namespace engine::core
