#include "engine/core/engine.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

#include <algorithm>
#include <bit>

namespace engine::core {

namespace {
std::vector<Behaviour*> g_behaviours;  // creation order; null where one was removed
// Each one's hooks, side by side, and per hook a bit for each that has it and is live, in
// creation order: a pass reads 64 behaviours at a word, most of the scene's many behaviours
// being event-only or asleep on hidden screens and unplayed parts.
std::vector<uint8_t> g_hooks;
constexpr uint8_t kHookBits[3] = {1, 2, 4};  // fixed update, update, late update
// Beside the hooks: started, enabled and active (set whenever it may be).
constexpr uint8_t kLive = 8;
std::vector<uint64_t> g_ready[3];  // per hook: bit i set while g_hooks[i] has it and kLive

void SetHooks(size_t i, uint8_t hooks) {
    g_hooks[i] = hooks;
    const uint64_t bit = uint64_t{1} << (i % 64);
    for (int k = 0; k < 3; ++k) {
        uint64_t& word = g_ready[k][i / 64];
        const uint8_t wanted = kHookBits[k] | kLive;
        word = (hooks & wanted) == wanted ? word | bit : word & ~bit;
    }
}

void ResizeHooks(size_t n) {
    g_hooks.resize(n, 0);
    for (auto& ready : g_ready) ready.resize((n + 63) / 64, 0);
}

size_t g_holes = 0;
int g_iterating = 0;
std::vector<Ref<Behaviour>> g_starts;
std::vector<Ref<GameObject>> g_doomedObjects;
std::vector<Ref<Component>> g_doomedComponents;
std::vector<std::pair<double, Ref<GameObject>>> g_delayedDestroys;
std::vector<std::pair<std::type_index, std::unique_ptr<System>>> g_systems;
// Function-local: class-wide state registers its reset during static initialisation.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
double g_accumulator = 0;

void CompactBehaviours() {
    if (g_iterating > 0 || g_holes == 0) return;
    const std::vector<uint8_t> hooks = g_hooks;
    size_t j = 0;
    for (size_t i = 0; i < g_behaviours.size(); ++i) {
        if (!g_behaviours[i]) continue;
        g_behaviours[j] = g_behaviours[i];
        SetHooks(j++, hooks[i]);
    }
    g_behaviours.resize(j);
    ResizeHooks(j);
    if (j % 64) {  // the bits past the end of the last word
        for (auto& ready : g_ready) ready.back() &= (uint64_t{1} << (j % 64)) - 1;
    }
    g_holes = 0;
}

}  // namespace

template <class F>
void Engine::ForEachBehaviour(uint8_t hook, F&& f) {
    const int k = hook == kHookBits[0] ? 0 : hook == kHookBits[1] ? 1 : 2;
    ++g_iterating;
    // Those added during the pass wait for the next; one woken or put to sleep by an earlier
    // one in the pass counts at once, as its bit is read only when the pass reaches it.
    const size_t n = g_behaviours.size();
    for (size_t w = 0; w * 64 < n; ++w) {
        uint64_t bits = g_ready[k][w];
        while (bits) {
            const int bit = std::countr_zero(bits);
            const size_t i = w * 64 + static_cast<size_t>(bit);
            if (i >= n) break;
            Behaviour* b = g_behaviours[i];
            if (b->started_ && b->isActiveAndEnabled()) f(b);
            bits = bit == 63 ? 0 : g_ready[k][w] & (~uint64_t{0} << (bit + 1));
        }
    }
    --g_iterating;
    if (g_iterating == 0 && g_holes > 0) {
        CompactBehaviours();
        for (size_t i = 0; i < g_behaviours.size(); ++i) g_behaviours[i]->registryIndex_ = i;
    }
}

void Engine::Register(Behaviour* b) {
    b->registryIndex_ = g_behaviours.size();
    g_behaviours.push_back(b);
    ResizeHooks(g_behaviours.size());
    SetHooks(b->registryIndex_, b->hooks_);
}

void Engine::NoteLive(Behaviour* b) {
    const size_t i = b->registryIndex_;
    if (i >= g_behaviours.size() || g_behaviours[i] != b) return;
    SetHooks(i, b->started_ && b->isActiveAndEnabled() ? g_hooks[i] | kLive
                                                       : g_hooks[i] & static_cast<uint8_t>(~kLive));
}

void Engine::DropHook(Behaviour* b, uint8_t hook) {
    const size_t i = b->registryIndex_;
    if (i < g_behaviours.size() && g_behaviours[i] == b) {
        SetHooks(i, g_hooks[i] & static_cast<uint8_t>(~hook));
    }
    b->hooks_ &= ~hook;
}

void Engine::Unregister(Behaviour* b) {
    const size_t i = b->registryIndex_;
    if (i < g_behaviours.size() && g_behaviours[i] == b) {
        g_behaviours[i] = nullptr;
        SetHooks(i, 0);
        ++g_holes;
    }
    b->registryIndex_ = static_cast<size_t>(-1);
}

void Engine::QueueStart(Behaviour* b) {
    if (b->started_ || b->startQueued_) return;
    b->startQueued_ = true;
    g_starts.emplace_back(b);
}

void Engine::RunStarts() {
    while (!g_starts.empty()) {
        auto batch = std::move(g_starts);
        g_starts.clear();
        for (auto& r : batch) {
            Behaviour* b = r.get();
            if (!b) continue;
            b->startQueued_ = false;
            if (b->started_ || !b->isActiveAndEnabled()) continue;  // OnEnable queues it again
            b->started_ = true;
            NoteLive(b);
            b->Start();
        }
    }
}

void Engine::QueueDestroy(GameObject* o, double delay) {
    if (delay > 0) {
        g_delayedDestroys.push_back({Time::time + delay, Ref<GameObject>(o)});
        return;
    }
    if (o->destroyRequested_) return;
    o->destroyRequested_ = true;
    g_doomedObjects.emplace_back(o);
}

void Engine::QueueDestroy(Component* c) {
    g_doomedComponents.emplace_back(c);
}

void Engine::FlushDestroyed() {
    for (auto it = g_delayedDestroys.begin(); it != g_delayedDestroys.end();) {
        if (it->first <= Time::time) {
            if (GameObject* o = it->second.get()) QueueDestroy(o, 0);
            it = g_delayedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    while (!g_doomedObjects.empty() || !g_doomedComponents.empty()) {
        auto comps = std::move(g_doomedComponents);
        g_doomedComponents.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) c->gameObject().RemoveComponent(c);
        auto objs = std::move(g_doomedObjects);
        g_doomedObjects.clear();
        for (auto& r : objs)
            if (GameObject* o = r.get()) GameObject::DestroyImmediate(o);
    }
}

void Engine::RunFixedStep() {
    const float frameDelta = Time::deltaTime;
    const double frameTime = Time::time;
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    Time::time = Time::fixedTime;

    RunStarts();
    ForEachBehaviour(Behaviour::kFixedUpdate, [](Behaviour* b) { b->FixedUpdate(); });
    FlushDestroyed();
    for (auto& [type, s] : g_systems) s->FixedStep();
    FlushDestroyed();
    scheduler::ResumeFixedStepRoutines();
    FlushDestroyed();

    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;
    Time::time = frameTime;
}

void Engine::Frame(double realDt) {
    realDt = std::max(0.0, realDt);
    ++Time::frameCount;
    Time::unscaledDeltaTime = static_cast<float>(realDt);
    Time::unscaledTime += realDt;
    Time::realtimeSinceStartup += realDt;
    const double scaled = std::min<double>(realDt * Time::timeScale, Time::maximumDeltaTime);
    Time::deltaTime = static_cast<float>(scaled);
    Time::time += scaled;

    // Fixed steps consume the frame's game time; a deficit below 0.01 % of a step counts as a
    // whole step, so a frame time equal to the step never drifts into a frame without one.
    g_accumulator += scaled;
    const double step = Time::fixedDeltaTime;
    while (step > 0 && g_accumulator >= step * (1.0 - 1e-4)) {
        g_accumulator = std::max(0.0, g_accumulator - step);
        Time::fixedTime += step;
        RunFixedStep();
    }

    RunStarts();
    ForEachBehaviour(Behaviour::kUpdate, [](Behaviour* b) { b->Update(); });
    FlushDestroyed();
    scheduler::RunDueCalls();
    scheduler::ResumeFrameRoutines();
    FlushDestroyed();
    for (auto& [type, s] : g_systems) s->Animate();
    ForEachBehaviour(Behaviour::kLateUpdate, [](Behaviour* b) { b->LateUpdate(); });
    FlushDestroyed();
    for (auto& [type, s] : g_systems) s->Render();
    for (auto& [type, s] : g_systems) s->Audio();
    SceneManager::Poll();
    FlushDestroyed();
}

void Engine::BroadcastApplicationFocus(bool focused) {
    ++g_iterating;
    const size_t n = g_behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = g_behaviours[i];
        if (b && b->isActiveAndEnabled()) b->OnApplicationFocus(focused);
    }
    --g_iterating;
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<System> s) {
    g_systems.emplace_back(type, std::move(s));
}

System* Engine::FindSystem(std::type_index type) {
    for (auto& [t, s] : g_systems)
        if (t == type) return s.get();
    return nullptr;
}

void Engine::OnReset(std::function<void()> fn) {
    Resets().push_back(std::move(fn));
}

void Engine::Reset() {
    SceneManager::Reset();
    g_doomedObjects.clear();
    g_doomedComponents.clear();
    g_delayedDestroys.clear();
    g_starts.clear();
    scheduler::Reset();
    g_behaviours.clear();
    g_hooks.clear();
    for (auto& ready : g_ready) ready.clear();
    g_holes = 0;
    g_iterating = 0;
    g_accumulator = 0;
    for (auto& [type, s] : g_systems) s->Reset();
    for (auto& fn : Resets()) fn();
    Time::Reset();
    Random::InitState(1);
}

}  // namespace engine::core
