#pragma once
// Ice traps grow out of the track when something approaches (their trigger ahead of them), hurt
// the sledge that runs into one and shatter; one nobody touches shatters by itself 15 s after it
// rose. Traps switches a cup level's three trap groups on at 200, 400 and 600 s of the run: the
// run's begin (first or restarted) starts its timer from nought with every group off again.
#include "engine/core/object.h"
#include "game/level/restore_manager.h"

#include <memory>
#include <vector>

namespace engine::physics {
class Collider;
class SphereCollider;
}  // namespace engine::physics
namespace engine::render {
class Material;
class Mesh;
class ParticleSystem;
}  // namespace engine::render

namespace game::level {
class IngameFlow;
}

namespace game::track {

class TrapIce : public level::Restorable {
  public:
    static constexpr float time_break = 15;
    static constexpr float growTime = 1;  // the growth is frozen, fully grown, after this
    std::shared_ptr<engine::render::Mesh> breakMesh;
    std::shared_ptr<engine::render::Material> breakMaterial;  // its pieces are drawn with it
    engine::core::GameObject* mesh = nullptr;                 // its look, grown with the effect
    engine::render::ParticleSystem* prt = nullptr;
    engine::physics::SphereCollider* coll = nullptr;
    bool isOpened = false;
    float time = 0;
    int restore_count = 0;
    float restore_time = 30;
    bool isAdded = false;

    void Show();  // its trigger: raise the trap
    void Break();
    void Restore() override;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;

  private:
    void Grow(float amount);
    bool clock_ = false;
};

class TrapIceTrigger : public engine::core::Behaviour {
  public:
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

class Traps : public engine::core::Behaviour {
  public:
    static inline Traps* Instance = nullptr;
    std::vector<engine::core::GameObject*> trap_lvls;
    int timer = 0;
    int stage = 0;
    bool isRunning = false;

    void Begin();
    void Restore();
    void StopTimer();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Tick();
    engine::core::Ref<level::IngameFlow> flow_;
    int onBegin_ = 0;
};

}  // namespace game::track
