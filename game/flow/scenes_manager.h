#pragma once
// ScenesManager: the only way between scenes. loadScene covers the change with the loading
// screens, starts the background load 0.6 s later with activation held, and allows it 1 s
// after that; both delays run in real time, so a load asked for while the game is paused still
// happens. Every loaded scene is then prepared as a level or as the lobby, with that kind's
// time steps, its physics broad phase is rebuilt over its physics box, and the loading
// screens go 0.5 s later. One instance, on the persistent managers.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

#include <memory>
#include <string>

namespace game::flow {

class ScenesManager : public engine::core::Behaviour {
  public:
    static inline ScenesManager* Instance = nullptr;
    // Lobby loads in this process; it only grows.
    static inline int loadMenuCount = 0;

    static constexpr double kLoadDelay = 0.6;
    static constexpr double kActivationDelay = 1.0;
    static constexpr double kHideDelay = 0.5;
    static constexpr float kLevelStep = 0.033f;  // frame cap and physics step; not 1/30
    static constexpr float kLevelParticleStep = 0.05f;
    static constexpr float kLobbyStep = 0.1f;
    static constexpr int kBroadphaseSubdivisions = 16;

    std::shared_ptr<engine::core::AsyncOperation> ao;
    std::string scene_name;
    // The scene that was active when the latest load was asked for ("menu_scene": the player
    // came from the lobby).
    std::string fromScene;

    // The scene name is not checked: callers build only the names of registered scenes. A new
    // request replaces one still waiting for its load to start or to be activated.
    void loadScene(const std::string& scene);
    static const std::string& CurrentSceneName();
    static int CurrentScene();

    // The lobby's side of a load; the lobby screens' refreshes and its one prompt belong here.
    void PrepareLobby();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::core::Routine Loading();
    void OnSceneLoaded(engine::core::Scene& scene);
    void PrepareLevel();
    void HideLoadingScreensLater();
    void RebuildPhysicsRegions();

    engine::core::RoutineId loading_ = 0;
    int loadedHandler_ = 0;
};

}  // namespace game::flow
