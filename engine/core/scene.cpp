/*
 * Owns the active and persistent scenes and swaps the active one by registered name. A load looks
 * up its builder, runs the optional prepare step, then goes through Activate, which tears down the
 * old scene before building the new one. Background loads keep their state in a single pending
 * slot that Poll or FinishLoading advances; only the prepare function runs on a worker, while the
 * swap happens on the thread that calls them.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>
#include <future>
#include <optional>

namespace engine::core {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    DestroyAll();
    extensions_.clear();  // after the objects, whose components may still use them
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

void Scene::DestroyAll() {
    // Hooks run for every object before any is deleted, so they may still look at each other;
    // objects created by those hooks land in roots_ again and go the next round.
    while (!roots_.empty()) {
        // Emptying roots_ first lets hooks add new roots without disturbing the vector being
        // walked.
        auto doomed = std::move(roots_);
        roots_.clear();
        for (auto& r : doomed) r->RunDestroyHooks();
        doomed.clear();
    }
}

namespace {
struct Registered {
    SceneBuilder builder;
    int buildIndex;
};
// Function-local so that registrations made during static initialisation find it built.
std::map<std::string, Registered>& Registry() {
    static std::map<std::string, Registered> registry;
    return registry;
}

// The one background load in progress; preparing stays empty when the builder has no prepare
// function, which Advance treats as already prepared.
struct Pending {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    std::optional<std::future<std::any>> preparing;
};

std::unique_ptr<Scene> g_active;
std::unique_ptr<Scene> g_persistent;
Scene* g_building = nullptr;
std::optional<Pending> g_pending;
}  // namespace

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    auto it = Registry().find(name);
    // Registering a name again replaces its builder but keeps its index. Nothing is ever removed,
    // so the registry size is the next free index: the third new name gets 2.
    const int index =
        it != Registry().end() ? it->second.buildIndex : static_cast<int>(Registry().size());
    Registry()[name] = {std::move(builder), index};
}

bool SceneManager::Exists(const std::string& name) {
    return Registry().count(name) > 0;
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::pair<int, std::string>> v;
    for (auto& [name, r] : Registry()) v.push_back({r.buildIndex, name});
    std::sort(v.begin(), v.end());
    std::vector<std::string> out;
    for (auto& p : v) out.push_back(p.second);
    return out;
}

int SceneManager::BuildIndex(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? -1 : it->second.buildIndex;
}

// Creates a nameless scene with index -1 when none is loaded, so callers can rely on a reference
// at any time.
Scene& SceneManager::GetActiveScene() {
    if (!g_active) g_active = std::make_unique<Scene>("", -1);
    return *g_active;
}

Scene& SceneManager::PersistentScene() {
    if (!g_persistent) g_persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *g_persistent;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out{&GetActiveScene()};
    if (g_persistent) out.push_back(g_persistent.get());
    return out;
}

Scene* SceneManager::BuildingScene() {
    return g_building;
}

// An unknown name returns before anything is torn down, leaving the current scene in place.
// Otherwise sceneUnloading handlers still see the old scene whole, and it is gone before its
// successor is constructed.
void SceneManager::Activate(const std::string& name, std::any prepared) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        log::Error("Scene '{}' is not registered", name);
        return;
    }
    Engine::FlushDestroyed();
    if (g_active) {
        sceneUnloading(*g_active);
        g_active.reset();
    }
    g_active = std::make_unique<Scene>(name, it->second.buildIndex);
    {
        // The scope covers both the builder and the sceneBuilt handlers, and closes before
        // sceneLoaded is raised; g_building is set for just this stretch.
        ConstructionScope scope;
        g_building = g_active.get();
        if (it->second.builder.build) it->second.builder.build(*g_active, prepared);
        // What the builder was handed (a level's layout) goes before the scene wakes up, so
        // what the scene makes next takes its memory instead of adding to it.
        prepared.reset();
        sceneBuilt(*g_active);
        g_building = nullptr;
    }
    Engine::FlushDestroyed();
    sceneLoaded(*g_active);
}

void SceneManager::LoadScene(const std::string& name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        log::Error("Scene '{}' is not registered", name);
        return;
    }
    // Here prepare runs on the calling thread, which blocks until it returns.
    std::any prepared = it->second.builder.prepare ? it->second.builder.prepare() : std::any{};
    Activate(name, std::move(prepared));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        log::Error("Scene '{}' is not registered", name);
        op->done_ = true;
        return op;
    }
    // There is one slot, so a new request replaces the pending one, after that one's worker has
    // finished.
    if (g_pending && g_pending->preparing) g_pending->preparing->wait();
    Pending p{name, op, std::nullopt};
    if (it->second.builder.prepare)
        p.preparing = std::async(std::launch::async, it->second.builder.prepare);
    g_pending = std::move(p);
    return op;
}

void SceneManager::Poll() {
    Advance(deterministicLoads);
}

void SceneManager::FinishLoading() {
    if (!g_pending) return;
    // Advance waits for the worker only when activation is allowed, so the flag has to be set
    // first.
    g_pending->op->allowSceneActivation = true;
    Advance(true);
}

// Progress reads 0.5 while the worker runs, 0.9 once prepared, and 1 after the swap. A load whose
// activation is held does not block here, even when waiting was requested.
void SceneManager::Advance(bool waitForPreparation) {
    if (!g_pending) return;
    Pending& p = *g_pending;
    if (p.preparing) {
        const bool wait = waitForPreparation && p.op->allowSceneActivation;
        if (!wait && p.preparing->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            p.op->progress_ = 0.5f;
            return;
        }
    }
    p.op->progress_ = 0.9f;  // prepared; activation may still be held
    if (!p.op->allowSceneActivation) return;
    std::any prepared = p.preparing ? p.preparing->get() : std::any{};
    // The slot is emptied before Activate, so a builder or handler can start another background
    // load without it being wiped afterwards.
    Pending done = std::move(p);
    g_pending.reset();
    Activate(done.name, std::move(prepared));
    done.op->progress_ = 1.0f;
    done.op->done_ = true;
}

// Waits for the worker, then destroys the scenes while event handlers are still attached, without
// raising sceneUnloading. Registered builders stay.
void SceneManager::Reset() {
    if (g_pending && g_pending->preparing) g_pending->preparing->wait();
    g_pending.reset();
    g_active.reset();
    g_persistent.reset();
    g_building = nullptr;
    sceneLoaded.Clear();
    sceneUnloading.Clear();
    sceneBuilt.Clear();
    deterministicLoads = false;
}

}  // namespace engine::core
