/*
 * Moves the game between scenes in two halves. loadScene starts the Loading routine, which waits,
 * saves and starts the load; the sceneLoaded event then brings control to OnSceneLoaded, which
 * resets the time scale, runs the hooks and sets the scene up as a level or a lobby. Hooks that
 * are not set are skipped.
 */
#include "game/flow/scenes_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui_system.h"
#include "game/core/saving.h"
#include "game/flow/flow_hooks.h"

namespace game::flow {

using engine::core::SceneManager;
using engine::core::Time;

namespace {

engine::core::OnReset g_reset([] {
    ScenesManager::Instance = nullptr;
    ScenesManager::loadMenuCount = 0;
});

void ShowLoadingScreens(bool show) {
    FlowHooks::screen(UIManager::loadScreen, show);
    FlowHooks::screen(UIManager::loadIndicator, show);
}

// In a level the frame cap equals the physics step, so a 0.1 s frame counts as only 0.033 s of
// game time: a slow device slows the ride instead of piling up physics steps.
void SetTimeSteps(float frameCap, float fixedStep, float particleStep) {
    Time::maximumDeltaTime = frameCap;
    Time::fixedDeltaTime = fixedStep;
    Time::maximumParticleDeltaTime = particleStep;
}

void Run(const std::function<void()>& step) {
    if (step) step();
}

}  // namespace

void ScenesManager::Awake() {
    Instance = this;
}

void ScenesManager::OnDestroy() {
    // A newer instance may already have taken the pointer, and the old one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void ScenesManager::OnEnable() {
    loadedHandler_ = SceneManager::sceneLoaded.Add([this](auto& scene) { OnSceneLoaded(scene); });
}

void ScenesManager::OnDisable() {
    SceneManager::sceneLoaded.Remove(loadedHandler_);
}

void ScenesManager::loadScene(const std::string& scene) {
    scene_name = scene;
    fromScene = CurrentSceneName();
    ShowLoadingScreens(true);
    // An earlier routine still in one of its waits would run on beside the new one, and both use
    // the same scene_name and ao.
    if (loading_) StopRoutine(loading_);
    loading_ = StartRoutine(Loading());
}

engine::core::Routine ScenesManager::Loading() {
    co_await engine::core::WaitRealtime(kLoadDelay);
    // The scene that saved goes now: its saves reach the disk before anything of it is gone.
    core::Saving::Flush();
    ao = SceneManager::LoadSceneAsync(scene_name);
    ao->allowSceneActivation = false;
    co_await engine::core::WaitRealtime(kActivationDelay);
    ao->allowSceneActivation = true;
    // Marks the routine as finished, so the next loadScene has nothing to stop.
    loading_ = 0;
}

const std::string& ScenesManager::CurrentSceneName() {
    return SceneManager::GetActiveScene().name();
}

int ScenesManager::CurrentScene() {
    return SceneManager::GetActiveScene().buildIndex();
}

void ScenesManager::OnSceneLoaded(engine::core::Scene& scene) {
    Run(FlowHooks::touchSteeringOff);
    // A scene left while paused would otherwise pass its stopped time on to the new one.
    Time::timeScale = 1;
    Run(FlowHooks::flareTakesCamera);
    Run(FlowHooks::clearRestoreLists);
    // The start-up scene takes neither branch, so loading screens that are up stay until the next
    // scene.
    if (FlowHooks::hasLevelDriver && FlowHooks::hasLevelDriver()) {
        PrepareLevel();
        HideLoadingScreensLater();
    } else if (scene.name() != "startup_scene") {
        PrepareLobby();
        HideLoadingScreensLater();
    }
    RebuildPhysicsRegions();
    // Under the loading screen, not when the results or the pause first show mid-ride.
    engine::ui::UISystem::Get().WarmUp();
}

// The broad phase was filled object by object as the scene was built: rebuilt once over the
// scene's physics box, its pair search is cheaper for the rest of the scene's life.
void ScenesManager::RebuildPhysicsRegions() {
    // Min above max makes an empty box, passed on when no hook supplies the bounds.
    std::pair<glm::vec3, glm::vec3> box{glm::vec3(1), glm::vec3(-1)};
    if (FlowHooks::physicsBounds) box = FlowHooks::physicsBounds();
    const int outside =
        engine::physics::Physics::RebuildBroadphase(box.first, box.second, kBroadphaseSubdivisions);
    if (outside > 0)
        engine::core::log::Warn("{} physics objects lie outside the scene's physics bounds",
                                outside);
}

void ScenesManager::PrepareLevel() {
    SetTimeSteps(kLevelStep, kLevelStep, kLevelParticleStep);
    Run(FlowHooks::prepareLevel);
}

void ScenesManager::PrepareLobby() {
    loadMenuCount += 1;
    SetTimeSteps(kLobbyStep, kLobbyStep, kLobbyStep);
    Run(FlowHooks::prepareLobby);
}

void ScenesManager::HideLoadingScreensLater() {
    Invoke("HideLoadingScreens", kHideDelay, [] { ShowLoadingScreens(false); });
}

}  // namespace game::flow
