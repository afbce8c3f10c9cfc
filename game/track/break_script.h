#pragma once
// Breakables: fences, barrels, boxes, rocks and the like shatter when anything runs into them
// (the sledge, a rocket, a blast) and count as broken objects; the sledge that hits one is hurt
// and rides on. BlockObj takes blockers away in every mode but the plain one. HitPlayer is the
// hit that breakables, ice traps and rolling objects deal the sledge.
#include "game/audio/audio_manager.h"
#include "game/level/restore_manager.h"

#include <memory>
#include <vector>

namespace engine::physics {
class Collider;
}
namespace engine::render {
class Material;
class Mesh;
class ParticleSystem;
}  // namespace engine::render

namespace game::track {

// The impact and its shake; a life unless the run is over or the sledge is shielded or
// speed-protected (the run then goes on without a rewind, or ends with the last life).
void HitPlayer();

// The break sound of a level object's break sound name ("fence", "rock", ...); fence if unknown.
audio::AudioManager::breakID BreakSoundOf(const std::string& name);

class BreakScript : public level::Restorable {
  public:
    std::shared_ptr<engine::render::Mesh> breakMesh;
    std::shared_ptr<engine::render::Material> breakMaterial;  // its pieces are drawn with it
    audio::AudioManager::breakID breakID = audio::AudioManager::breakID::fence;
    engine::core::GameObject* mesh = nullptr;
    std::vector<engine::physics::Collider*> colliders;
    engine::render::ParticleSystem* particle = nullptr;

    bool IsBroken() const { return broken_; }
    // Rocket blasts and shockwaves break it the same way, without hurting anyone.
    void Break();
    void Restore() override;

    void Awake() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;

  private:
    bool broken_ = false;
};

class BlockObj : public engine::core::Behaviour {
  public:
    void Start() override;
};

}  // namespace game::track
