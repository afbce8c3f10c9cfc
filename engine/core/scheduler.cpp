/*
 * Runs deferred work in two forms: named timed calls and coroutines. Timed calls live in a map by
 * id, with a heap ordering them by due time and an index by owner for cancelling. A routine's
 * co_await stores what it waits for in its promise, and the frame and fixed-step passes resume
 * those whose wait is over. Both forms hold the owner's lifetime token, so work of a destroyed
 * owner is dropped, not run. Shared state has no locks, so all calls belong on one thread.
 */
#include "engine/core/scheduler.h"

#include "engine/core/component.h"
#include "engine/core/time.h"

#include <algorithm>
#include <memory>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine::core {

// ---- waits -------------------------------------------------------------------------------

namespace {
long long g_fixedSteps = 0;
}

// Turns the relative wait into an absolute deadline at the moment of suspension: Wait(2.0) reached
// at time 10 stores 12. The frame field holds a step count for fixed-step waits and a frame count
// for the rest.
void WaitAwaiter::await_suspend(Routine::Handle h) {
    WaitSpec s = spec;
    s.frame = s.kind == WaitKind::FixedStep ? g_fixedSteps : Time::frameCount;
    if (s.kind == WaitKind::GameTime) s.until += Time::time;
    if (s.kind == WaitKind::RealTime) s.until += Time::unscaledTime;
    h.promise().wait = std::move(s);
}

WaitAwaiter Wait(double seconds) {
    return {{WaitKind::GameTime, seconds, 0, {}}};
}
WaitAwaiter WaitRealtime(double seconds) {
    return {{WaitKind::RealTime, seconds, 0, {}}};
}
WaitAwaiter NextFrame() {
    return {{WaitKind::Frame, 0, 0, {}}};
}
WaitAwaiter NextFixedStep() {
    return {{WaitKind::FixedStep, 0, 0, {}}};
}
WaitAwaiter WaitUntil(std::function<bool()> c) {
    return {{WaitKind::Until, 0, 0, std::move(c)}};
}

namespace scheduler {

// ---- timed calls -------------------------------------------------------------------------

namespace {
struct Call {
    const Component* owner;
    std::weak_ptr<char> alive;
    std::string name;
    double interval;  // < 0: once
    std::function<void()> fn;
};
struct Due {
    double time;
    unsigned long long id;
    // With std::greater the earliest time is on top; equal times fall back to the lower id, which
    // was scheduled first.
    bool operator>(const Due& o) const { return time != o.time ? time > o.time : id > o.id; }
};

unsigned long long g_nextCall = 1;
std::unordered_map<unsigned long long, Call> g_calls;
std::priority_queue<Due, std::vector<Due>, std::greater<Due>> g_due;
// Per owner, its pending calls: a set, since a busy owner fires and cancels many of them.
std::unordered_map<const Component*, std::unordered_set<unsigned long long>> g_byOwner;

void Schedule(unsigned long long id, double at) {
    g_due.push({at, id});
}

void Unlink(const Component* owner, unsigned long long id) {
    auto it = g_byOwner.find(owner);
    if (it == g_byOwner.end()) return;
    it->second.erase(id);
    if (it->second.empty()) g_byOwner.erase(it);
}
}  // namespace

// The owner must not be null. A negative interval means one shot, zero repeats once per pass, and
// a negative delay counts as zero.
void Invoke(Component* owner, const std::string& name, double delay, double interval,
            std::function<void()> fn) {
    const unsigned long long id = g_nextCall++;
    g_calls.emplace(id, Call{owner, owner->LifetimeToken(), name, interval, std::move(fn)});
    g_byOwner[owner].insert(id);
    Schedule(id, Time::time + std::max(0.0, delay));
}

// Erases the calls but leaves their heap entries behind; RunDueCalls skips an entry whose id is no
// longer in g_calls.
void Cancel(Component* owner, const std::string* name) {
    auto it = g_byOwner.find(owner);
    if (it == g_byOwner.end()) return;
    std::unordered_set<unsigned long long> keep;
    for (auto id : it->second) {
        auto c = g_calls.find(id);
        if (c == g_calls.end()) continue;
        if (!name || c->second.name == *name)
            g_calls.erase(c);
        else
            keep.insert(id);
    }
    if (keep.empty())
        g_byOwner.erase(it);
    else
        it->second = std::move(keep);
}

bool IsInvoking(const Component* owner, const std::string* name) {
    auto it = g_byOwner.find(owner);
    if (it == g_byOwner.end()) return false;
    if (!name) return !it->second.empty();
    for (auto id : it->second) {
        auto c = g_calls.find(id);
        if (c != g_calls.end() && c->second.name == *name) return true;
    }
    return false;
}

void RunDueCalls() {
    // Calls scheduled during this pass wait for the next one, even when already due.
    const unsigned long long limit = g_nextCall;
    std::vector<Due> later;
    while (!g_due.empty() && g_due.top().time <= Time::time) {
        const Due d = g_due.top();
        g_due.pop();
        if (d.id >= limit) {
            // Held outside the heap until the loop ends; pushed straight back, an already due
            // entry would come to the top again and the loop would not finish.
            later.push_back(d);
            continue;
        }
        auto it = g_calls.find(d.id);
        if (it == g_calls.end()) continue;  // cancelled
        if (it->second.alive.expired()) {
            g_calls.erase(it);
            continue;
        }
        std::function<void()> fn;
        if (it->second.interval >= 0) {
            // Re-register under a new id so a late repeating call fires once per pass.
            Call next = it->second;
            const Component* owner = next.owner;
            g_calls.erase(it);
            Unlink(owner, d.id);
            const unsigned long long id = g_nextCall++;
            fn = next.fn;
            // Counts from the due time, not from now, so the rhythm does not drift: a call due at
            // 1.0 with interval 0.5, run at 1.2, is next due at 1.5.
            const double at = d.time + next.interval;
            g_calls.emplace(id, std::move(next));
            g_byOwner[owner].insert(id);
            later.push_back({at, id});
        } else {
            fn = std::move(it->second.fn);
            Unlink(it->second.owner, d.id);
            g_calls.erase(it);
        }
        // The bookkeeping is finished and fn is a local, so the callback may cancel its own
        // repetition or invoke the same name again without destroying the function being run.
        fn();
    }
    for (const Due& d : later) g_due.push(d);
}

size_t PendingCalls() {
    // Counts the map, since the heap may still hold cancelled entries.
    return g_calls.size();
}

// ---- routines ----------------------------------------------------------------------------

namespace {
// Owns the coroutine frame through a raw handle, so Finish or Reset must destroy it. Entries are
// held by unique_ptr so that references stay valid when a nested Start grows the vector.
struct Running {
    RoutineId id;
    const Behaviour* owner;
    std::weak_ptr<char> alive;
    Routine::Handle handle;
    bool stopped = false;
};
RoutineId g_nextRoutine = 1;
std::vector<std::unique_ptr<Running>> g_routines;

std::vector<RoutineId> g_resuming;  // nested resumptions: a routine may start another

bool IsResuming(RoutineId id) {
    return std::find(g_resuming.begin(), g_resuming.end(), id) != g_resuming.end();
}

void Finish(Running& r) {
    if (r.handle) r.handle.destroy();
    r.handle = nullptr;
    r.stopped = true;
}

// Runs the routine to its next suspension. Its id is on g_resuming meanwhile, so a Stop from
// inside just sets the flag, and the frame is destroyed here once it is suspended; destroying a
// running coroutine is undefined behaviour.
void Step(Running& r) {
    g_resuming.push_back(r.id);
    r.handle.resume();
    g_resuming.pop_back();
    if (r.stopped || r.handle.done()) Finish(r);
}

void Compact() {
    std::erase_if(g_routines, [](const auto& r) { return r->stopped; });
}

template <class Ready>
void ResumeWhere(Ready ready) {
    // The count is fixed up front, so routines started during the pass are not visited until the
    // next. Stopped entries stay until Compact, which keeps the indices steady.
    const size_t n = g_routines.size();
    for (size_t i = 0; i < n; ++i) {
        Running& r = *g_routines[i];
        if (r.stopped) continue;
        if (r.alive.expired()) {
            Finish(r);
            continue;
        }
        if (ready(r.handle.promise().wait)) Step(r);
    }
    Compact();
}
}  // namespace

// Takes over the handle and runs the routine up to its first wait before returning. An empty
// handle gives 0, which is no routine's id; the returned id may belong to a routine that has
// already finished.
RoutineId Start(Behaviour* owner, Routine::Handle h) {
    if (!h) return 0;
    auto r = std::make_unique<Running>(Running{g_nextRoutine++, owner, owner->LifetimeToken(), h});
    Running& ref = *r;
    g_routines.push_back(std::move(r));
    Step(ref);
    return ref.id;
}

void Stop(RoutineId id) {
    for (auto& r : g_routines)
        if (r->id == id && !r->stopped) {
            if (IsResuming(id))
                r->stopped = true;  // Step destroys it once it yields
            else
                Finish(*r);
        }
}

void StopAll(const Behaviour* owner) {
    for (auto& r : g_routines)
        if (r->owner == owner && !r->stopped) {
            if (IsResuming(r->id))
                r->stopped = true;
            else
                Finish(*r);
        }
}

void ResumeFrameRoutines() {
    ResumeWhere([](const WaitSpec& w) {
        // A wait lasts at least until the next frame, so Wait(0) begun in frame 7 resumes in frame
        // 8 at the earliest.
        if (Time::frameCount <= w.frame) return false;
        switch (w.kind) {
            case WaitKind::Frame:
                return true;
            case WaitKind::GameTime:
                return Time::time >= w.until;
            case WaitKind::RealTime:
                return Time::unscaledTime >= w.until;
            case WaitKind::Until:
                return w.condition && w.condition();
            default:
                return false;
        }
    });
}

void ResumeFixedStepRoutines() {
    // Counting first releases waits begun before this step: one stored at 7 resumes when the count
    // is 8. A routine that waits again during this pass stores 8 and is held for the next step.
    ++g_fixedSteps;
    ResumeWhere(
        [](const WaitSpec& w) { return w.kind == WaitKind::FixedStep && g_fixedSteps > w.frame; });
}

size_t RunningRoutines() {
    return std::count_if(g_routines.begin(), g_routines.end(), [](auto& r) { return !r->stopped; });
}

void ForgetOwner(Component* owner) {
    Cancel(owner, nullptr);
    if (auto* b = dynamic_cast<Behaviour*>(owner)) StopAll(b);
}

// Must not be called from inside a routine, as it destroys every frame at once. Ids start again at
// 1, so one kept from before may match a new call or routine.
void Reset() {
    for (auto& r : g_routines)
        if (r->handle) r->handle.destroy();
    g_routines.clear();
    g_resuming.clear();
    g_calls.clear();
    g_byOwner.clear();
    g_due = {};
    g_nextCall = 1;
    g_nextRoutine = 1;
    g_fixedSteps = 0;
}

}  // namespace scheduler
}  // namespace engine::core
