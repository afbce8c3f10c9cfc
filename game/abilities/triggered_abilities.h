#pragma once
// The five triggered abilities, each a component on its detail's object under the player:
// the spring throws the sledge up with its nose lifted, the thrust pushes it forward while the
// bar drains, the rockets fly ahead and blast what they meet, the shockwave grows a blast sphere
// about the sledge, the shield keeps obstacles from taking a life while the bar drains. Each
// publishes Instance while carried; the power bar fires them (PlayerAbil).
#include "game/abilities/player_abil.h"

#include <glm/gtc/quaternion.hpp>

#include <array>

namespace engine::physics {
class Rigidbody;
class SphereCollider;
class Collider;
}  // namespace engine::physics
namespace engine::render {
class ParticleSystem;
class ImpulseSource;
}  // namespace engine::render
namespace engine::audio {
class AudioSource;
}

namespace game::abilities {

// Spring: an upward push along the sledge's own up that fades over a few steps.
class PlayerAbil0 : public TriggeredAbility {
  public:
    static inline PlayerAbil0* Instance = nullptr;
    static constexpr float deduct = 0.225f;
    engine::physics::Rigidbody* rb = nullptr;
    engine::render::ParticleSystem* prt = nullptr;
    float current_power = 0;

    PlayerAbil0() : TriggeredAbility(0) { power = 3; }
    void Activate() override;
    void FixedUpdate() override;
};

// Thrust: a forward push that builds up smoothly while the bar drains and fades after.
class PlayerAbil1 : public TriggeredAbility {
  public:
    static inline PlayerAbil1* Instance = nullptr;
    engine::physics::Rigidbody* rb = nullptr;
    engine::render::ParticleSystem* prt = nullptr;
    engine::audio::AudioSource* snd = nullptr;
    float goal = 0, acceleration_previous = 0, acceleration_current = 0, time_smooth = 3;
    bool isOff = true;

    PlayerAbil1() : TriggeredAbility(1) {}
    void Activate() override;
    void Stop();      // the bar is empty
    void StopFail();  // the run ended
    void FixedUpdate() override;
};

// One rocket: a projectile with its own body, parked until fired.
class PlayerAbil2rocket : public engine::core::Behaviour {
  public:
    static constexpr float enableCollision = 0.1f;
    engine::physics::SphereCollider* col_boom = nullptr;
    engine::physics::Collider* col_body = nullptr;
    engine::physics::Rigidbody* rb = nullptr;
    engine::render::ParticleSystem* prt_move = nullptr;
    engine::render::ParticleSystem* prt_boom = nullptr;
    engine::core::Transform* transBoom = nullptr;
    engine::render::ImpulseSource* impulseSource = nullptr;
    engine::audio::AudioSource* snd = nullptr;
    float attack_speed = 12;
    glm::quat zeroRotation{1, 0, 0, 0};
    bool isBoom = false;
    float activationTimer = 0;
    bool isFlying = false;

    void ObjPower(float strength);
    void Fire(const engine::core::Transform& from);
    void Boom();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::physics::Collision& c) override;
    void OnTriggerEnter(engine::physics::Collider& other) override;

  private:
    void StopBoom();
};

class PlayerAbil2 : public TriggeredAbility {
  public:
    static inline PlayerAbil2* Instance = nullptr;
    std::array<PlayerAbil2rocket*, 2> rockets{};
    std::array<engine::core::Transform*, 2> rocketPos{};

    PlayerAbil2() : TriggeredAbility(2) {}
    void UpdateValues() override;
    void Activate() override;
};

// The shockwave's blast: a sphere that follows the sledge and grows to the ability's strength.
class PlayerAbil3impulse : public engine::core::Behaviour {
  public:
    static constexpr float upRadius = 0.2f;
    engine::physics::SphereCollider* col_boom = nullptr;
    float maxBoom = 0, checkBoom = 0, currentBoom = 0, velocity = 0;

    void StartBoom();
    void Update() override;
};

class PlayerAbil3 : public TriggeredAbility {
  public:
    static inline PlayerAbil3* Instance = nullptr;
    engine::render::ParticleSystem* prt = nullptr;
    engine::core::Transform* transPrt = nullptr;
    float new_scale = 1;
    PlayerAbil3impulse* impulse = nullptr;

    PlayerAbil3() : TriggeredAbility(3) { power = 3; }
    void UpdateValues() override;
    void Activate() override;
};

// Shield: while on, breakables, ice traps and moving objects take no life.
class PlayerAbil4 : public TriggeredAbility {
  public:
    static inline PlayerAbil4* Instance = nullptr;
    static inline bool isProtected = false;
    engine::render::ParticleSystem* prt = nullptr;
    engine::audio::AudioSource* snd = nullptr;

    PlayerAbil4() : TriggeredAbility(4) {}
    void UpdateValues() override;
    void Activate() override;
    void Stop();      // the bar is empty
    void StopFail();  // the run ended
    void FixedUpdate() override;

  private:
    void Fade(float step);
};

}  // namespace game::abilities
