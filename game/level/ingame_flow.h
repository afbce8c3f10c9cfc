#pragma once
// IngameFlow: the level driver. It spawns the player, places it at the start or the last
// checkpoint, starts the run, records checkpoints, owns the run's outcome and restarts the run
// from the start or the last checkpoint. The player reports to it (player::RunOwner) and the
// track reports the finish line and leaving the track; lives, results, statistics, hints and
// screens answer here. Checkpoint is a start or checkpoint marker, Finish the finish line. One
// per level scene.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/player/run_owner.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine::physics {
class Collider;
class SphereCollider;
}  // namespace engine::physics
namespace engine::render {
class ParticleSystem;
}

namespace game::level {

// Whether a collider belongs to the sledge (a child collider reports through its body's object).
bool IsPlayer(engine::physics::Collider& other);

class Checkpoint : public engine::core::Behaviour {
  public:
    engine::physics::SphereCollider* sphereCollider = nullptr;  // none on the level start
    engine::render::ParticleSystem* prt = nullptr;
    bool isLast = false;

    engine::core::Transform& thisTransform() { return transform(); }
    void RestartCheckpoint();

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

// Class-wide pointers to scene objects (Instance, prt, the markers) are cleared when their
// object goes, not only by a reset.
class Finish : public engine::core::Behaviour {
  public:
    static inline Finish* Instance = nullptr;
    static inline engine::render::ParticleSystem* prt = nullptr;  // the playing level's line's
    static inline glm::vec3 thisPos{0.0f};
    engine::render::ParticleSystem* effect = nullptr;  // this line's own
    static glm::vec3 finishPos() { return thisPos; }
    // The modes run or stop the finish line's effect.
    static void Activate(bool on);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;

  private:
    bool passed_ = false;
};

class IngameFlow : public engine::core::Behaviour, public player::RunOwner {
  public:
    static inline IngameFlow* Instance = nullptr;
    static inline std::vector<Checkpoint*> startPositions;
    static inline int position = 0;
    static inline bool isFinished = false;
    static inline bool isTraining = false;
    static inline bool showAddLife = false;
    static inline int crashCount = 0;  // crashes and life-costing hits of this scene's runs

    // Builds the player object under the given parent (the level driver) and returns its root.
    static inline std::function<engine::core::GameObject*(engine::core::Transform*)> spawnPlayer;

    // The run begins, from the start marker or a checkpoint: what the scene binds to the
    // start (the cup's trap timer) listens here.
    engine::core::Event<> onBegin;

    void Begin();
    void StartPosition();
    // The pre-run view at the start marker: steering off, the screens' input on, the player in
    // its lobby pose, the pre-run screen shown (its start button calls Begin). A level entered
    // from the lobby opens here; without the pre-run screen the run begins at once.
    void Lobby();
    // Leaves the level for the lobby: the lobby's music, then the lobby scene through the loader.
    static void ToMenu();
    void SetCheckpoint();
    void ResetLastCheckpoint();
    void PlayerBreak(bool isCollision);
    void PlayerBreakAction();
    void PlayerFinish();
    void ShowResults();
    // The run goes on after an extra life: the sledge back on a recent point of its path, the
    // interface, the mode and the abilities running again.
    void ResumeAfterBreak();
    void Restart();
    void RestartStart();
    void RestartAction();
    void HideUI();
    // The second half of the run's interface (after a pause).
    void ShowRunInterface() { BeginUISecond(); }
    std::vector<glm::vec3> GetCheckPos() const;

    // What happened to the player, as it reports it; the track measure reports leaving the
    // track too.
    void OnCrash() override;
    void OnOutOfTrack() override;
    void OnLanded(float airTime) override;
    void OnSpeedProtection() override;
    void OnRewind() override;
    void OnRepositioned() override;
    bool IsRunOver() const override { return isFinished; }
    const engine::core::Transform* StartMarker() const override;
    Level RunLevel() const override;
    static bool IsFinished() { return isFinished; }
    static bool IsTraining() { return isTraining; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The run's interface after the start: the steering (asking for a scheme first when none
    // is chosen), then the rest 2 s later. The steering hint calls it again once answered.
    void BeginUI();

  private:
    void Prepare();
    void BeginUISecond();
    void ResetStartPosition();
    void PlaceAt(int marker);
};

}  // namespace game::level
