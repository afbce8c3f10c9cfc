#pragma once
// The scenery that moves around the track. Rolling objects (DynamicMove) start rolling down at
// the sledge when it reaches their trigger, hurt it on contact and shatter, or shatter by
// themselves after 6 s. Passing vehicles (objectMove) drive straight through and come back on
// their own; path vehicles (CarMove) drive their route once per run; animals (AnimalMove) run
// their round while someone can see them. Only the rolling objects can hurt the player.
#include "game/audio/audio_manager.h"
#include "game/level/restore_manager.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>

namespace engine::anim {
class Animator;
class PathFollower;
}  // namespace engine::anim
namespace engine::audio {
class AudioSource;
}
namespace engine::physics {
class Collider;
class Rigidbody;
class SphereCollider;
}  // namespace engine::physics
namespace engine::render {
class CullingGroup;
class Material;
class Mesh;
class ParticleSystem;
}  // namespace engine::render

namespace game::track {

// A copy of the sound manager's positional player under an object, with its own looping clip.
engine::audio::AudioSource* SpawnSound(engine::core::Transform& parent, const std::string& clip,
                                       float hearing);

class DynamicMove : public level::Restorable {
  public:
    static constexpr float lifeTime = 6;
    float move_speed = 0.15f;
    engine::physics::Rigidbody* rb = nullptr;
    engine::physics::SphereCollider* col = nullptr;          // its body
    engine::physics::SphereCollider* col_trigger = nullptr;  // ahead on the track: starts it
    engine::physics::SphereCollider* col_mesh = nullptr;     // what it hits
    engine::render::ParticleSystem* prts[2] = {nullptr, nullptr};
    engine::audio::AudioSource* snd = nullptr;
    std::shared_ptr<engine::render::Mesh> breakMesh;
    std::shared_ptr<engine::render::Material> breakMaterial;  // its pieces are drawn with it
    audio::AudioManager::breakID breakID = audio::AudioManager::breakID::snow;
    float timer = 0;
    int colIndex = 0;
    glm::vec3 initPos{0.0f};
    bool isRun = false;

    void Break();
    void Restore() override;

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnCollisionEnter(const engine::physics::Collision& c) override;
    void OnCollisionExit(const engine::physics::Collision& c) override;

  private:
    void Run();
    glm::quat initRot_{1, 0, 0, 0};
    engine::core::GameObject* look_ = nullptr;
    float spin_ = 0;
};

// A vehicle that drives straight along its own forward axis for stopTime seconds once its
// trigger is reached, then comes back restartTime seconds later.
class objectMove : public engine::core::Behaviour {
  public:
    float stopTime = 30, moveSpeed = 30, restartTime = 15;
    engine::physics::Collider* col = nullptr;
    engine::audio::AudioSource* snd = nullptr;
    engine::render::ParticleSystem* prt = nullptr;
    glm::vec3 start_pos{0.0f};
    bool isMove = false;

    void Go();

    void Awake() override;
    void Update() override;

  private:
    void Stop();
    void Restart();
};

class objectMoveTrigger : public engine::core::Behaviour {
  public:
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

// A vehicle on a route: it drives the route once per run from its trigger.
class CarMove : public level::Restorable {
  public:
    engine::anim::PathFollower* spline = nullptr;
    engine::render::ParticleSystem* prt = nullptr;
    engine::audio::AudioSource* snd = nullptr;
    bool isGo = false;

    void Begin();
    void EndMove();
    void Restore() override;

    void Awake() override;
};

class CarMoveTrigger : public engine::core::Behaviour {
  public:
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

// The car's horn, when anything comes near its crossing.
class CarMoveBip : public engine::core::Behaviour {
  public:
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

// An animal running its round: it moves and animates only while its look can be seen.
class AnimalMove : public engine::core::Behaviour {
  public:
    std::string snd_clip = "snd_snow";           // its run, on a loop
    std::string snd_actionClip = "animal_call";  // once when something passes its trigger
    engine::anim::PathFollower* interpolator = nullptr;
    engine::render::ParticleSystem* prt = nullptr;
    engine::audio::AudioSource* snd = nullptr;

    void SetVisible(bool visible);
    void Call();  // its trigger: the animal's call

    void Awake() override;
    void Update() override;

  private:
    float gait_ = 0;
};

class AnimalMoveTrigger : public engine::core::Behaviour {
  public:
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

// On the animal's look: tells the animal when it comes into view and leaves it.
class AnimalMoveVis : public engine::core::Behaviour {
  public:
    AnimalMove* animal = nullptr;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

// A spectator: it sways only while the main camera can see it, and waves (state "hand" on
// layer 1) when something passes its trigger. Switched off, it stops watching and sways on.
class People : public engine::core::Behaviour {
  public:
    static constexpr float cullingRadius = 0.5f;
    engine::anim::Animator* anim = nullptr;

    People();
    ~People() override;
    void Wave();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Watch(bool on);
    std::unique_ptr<engine::render::CullingGroup> group_;
};

class PeopleTrigger : public engine::core::Behaviour {
  public:
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

}  // namespace game::track
