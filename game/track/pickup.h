#pragma once
// The pattern every pickup shares: a sphere volume with a look, taken when the sledge's body
// enters it (or, for crystals, anything but the magnet zone), pulled towards the sledge once the
// magnet's zone touches it, registered with the restore list when taken, and back at its place
// after a restart or, while its restore count lasts, after restore_time seconds. Each kind says
// what taking it does; the rest is here.
#include "game/level/restore_manager.h"

#include <glm/glm.hpp>

namespace engine::core {
class GameObject;
}
namespace engine::physics {
class Collider;
class SphereCollider;
}  // namespace engine::physics
namespace engine::render {
class ParticleSystem;
}

namespace game::track {

class Pickup : public level::Restorable {
  public:
    explicit Pickup(level::RestoreManager::Kind kind) : kind_(kind) {}

    float speed = 10;
    glm::vec3 velocity{0.0f};
    glm::vec3 initPos{0.0f};
    engine::core::GameObject* visual = nullptr;  // the look ("mesh" child)
    engine::render::ParticleSystem* prt = nullptr;
    engine::physics::SphereCollider* coll = nullptr;
    int restore_count = 0;
    float restore_time = 30;
    bool isAdded = false;
    bool isMove = false;  // flying to the sledge

    bool IsTaken() const { return taken_; }
    void Restore() override;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;

  protected:
    // The kind's effect, look, sound and message once it is taken.
    virtual void Take() = 0;
    virtual bool TakenBy(const engine::physics::Collider& other) const;
    virtual bool Accepts() const { return true; }  // hearts: only while shown
    virtual bool Flies() const { return true; }
    // How much of `speed` one frame of flight uses up.
    virtual float SpeedLoss(float frameTime) const;
    // Hides the look and the volume (speed and time pickups: the whole object).
    virtual void HideLook();
    virtual void ShowLook();
    virtual bool RestoresPosition() const { return true; }
    virtual bool TimedReappearance() const { return true; }

    void StartFlight();
    void Register();

  private:
    level::RestoreManager::Kind kind_;
    bool taken_ = false;
};

// Whether a collider is the sledge's body (or its crash sensor) and the magnet's zone.
bool IsPlayer(const engine::physics::Collider& c);
bool IsMagnet(const engine::physics::Collider& c);

}  // namespace game::track
