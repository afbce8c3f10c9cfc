#pragma once
// IngameTypeCheck: the checkpoint-gate mode. The level's gates (IngameTypeCheckItem, in scene
// order) are passed one after another: only the next one is on, an arrow over the sledge points
// at it, and once the sledge enters a gate's wider approach volume (IngameTypeCheckTrigger) it
// has 3 s to pass it (6 s in the grace period after a rewind, 11 s from a rewind while
// approaching), or the run fails with status `check`. The finish line counts only with every
// gate passed.
#include "engine/core/component.h"

#include <vector>

namespace engine::physics {
class SphereCollider;
}
namespace engine::render {
class ParticleSystem;
}

namespace game::level {

class IngameTypeCheckItem;

class IngameTypeCheck : public engine::core::Behaviour {
  public:
    static constexpr int kNotStarted = 999;
    static constexpr double kMissTime = 3, kMissTimeSaveMode = 6, kMissTimeRestored = 11;

    static inline IngameTypeCheck* Instance = nullptr;
    std::vector<IngameTypeCheckItem*> checkPoints;
    int currentCheckpoint = kNotStarted;
    engine::core::GameObject* mesh_arrow = nullptr;

    void Prepare();
    void Begin();
    void NextCheckpoint();
    void MissCheckpoint();
    // The player was rewound: a gate being approached gets a longer time.
    void RestorePlayer();
    void Break();
    bool FinishType();
    // The gate to pass next, or null when there is none.
    IngameTypeCheckItem* CurrentGate() const;
    int Passed() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowArrow(bool on);
};

class IngameTypeCheckItem : public engine::core::Behaviour {
  public:
    engine::physics::SphereCollider* coll = nullptr;
    engine::physics::SphereCollider* coll_trigger = nullptr;
    engine::render::ParticleSystem* prt = nullptr;
    bool isCheck = false;

    engine::core::Transform& thisTransform() { return transform(); }
    void Activate(bool on);
    // The player entered the approach volume.
    void Approach();
    void ScheduleMiss(double seconds);

    void OnTriggerEnter(engine::physics::Collider& other) override;
};

class IngameTypeCheckTrigger : public engine::core::Behaviour {
  public:
    IngameTypeCheckItem* item = nullptr;
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

// The arrow rides over the sledge and points at the gate to pass next while it is shown.
class IngameTypeCheckArrow : public engine::core::Behaviour {
  public:
    static inline engine::core::Transform* thisTransform = nullptr;
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
};

}  // namespace game::level
