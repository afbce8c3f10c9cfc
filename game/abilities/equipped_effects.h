#pragma once
// The five equipped effects, each a component on its detail's object under the player, working
// by themselves while carried: the magnet's sphere makes pickups fly in, the ice grip and the
// air control lend the run their steering percentages (read by the run at each start) and show
// their effects, the climb assist pushes the sledge while its nose points uphill, the amplifier
// multiplies every other detail's strength. Each publishes Instance while carried.
#include "engine/core/component.h"

namespace engine::physics {
class Rigidbody;
class SphereCollider;
}  // namespace engine::physics
namespace engine::render {
class ParticleSystem;
}
namespace engine::audio {
class AudioSource;
}

namespace game::abilities {

// Magnet: a trigger sphere tagged "PlayerMagnit" on a body of its own that follows the sledge.
class PlayerActiv0 : public engine::core::Behaviour {
  public:
    static inline PlayerActiv0* Instance = nullptr;
    engine::physics::Rigidbody* rb = nullptr;
    engine::physics::SphereCollider* col = nullptr;
    engine::render::ParticleSystem* prt = nullptr;
    engine::core::Transform* thisTransform = nullptr;

    void Activate();  // a pickup touched by the sphere starts flying

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
};

// Ice grip: its effect while on ice.
class PlayerActiv1 : public engine::core::Behaviour {
  public:
    static inline PlayerActiv1* Instance = nullptr;
    engine::render::ParticleSystem* prt = nullptr;
    void PlayParticle();
    void StopParticle();
};

// Climb assist: enabled at each run start, reset when the run stops.
class PlayerActiv2 : public engine::core::Behaviour {
  public:
    static inline PlayerActiv2* Instance = nullptr;
    static constexpr float acceleration_time = 1.5f, activationValue = 5;
    engine::physics::Rigidbody* rb = nullptr;
    engine::core::Transform* playerTransform = nullptr;
    engine::render::ParticleSystem* prt[2] = {};
    engine::audio::AudioSource* snd = nullptr;
    float power = 0, acceleration_current = 0, acceleration_goal = 0, acceleration_previous = 0;

    void Reset();
    void OnEnable() override;
    void FixedUpdate() override;

  private:
    void Effects(bool on);
};

// Air control: its two effects while airborne.
class PlayerActiv3 : public engine::core::Behaviour {
  public:
    static inline PlayerActiv3* Instance = nullptr;
    engine::render::ParticleSystem* prt1 = nullptr;
    engine::render::ParticleSystem* prt2 = nullptr;
    void PlayParticle();
    void StopParticle();
};

// Amplifier: `power`, read once when it becomes active, multiplies the others' strength.
class PlayerActiv4 : public engine::core::Behaviour {
  public:
    static inline PlayerActiv4* Instance = nullptr;
    float power = 1;
    float MultiPower() const { return power; }
    void Awake() override;
};

// The multiplier every other detail applies to its strength: 1 without the amplifier.
float MultiPower();

// Publishes a detail's component as its class's Instance while the detail's object is active,
// whether or not the component itself is enabled at the moment.
template <class T>
class DetailPresence : public engine::core::Behaviour {
  public:
    T* detail = nullptr;
    void OnEnable() override { T::Instance = detail; }
    void OnDisable() override { Withdraw(); }
    void OnDestroy() override { Withdraw(); }

  private:
    void Withdraw() {
        if (T::Instance == detail) T::Instance = nullptr;
    }
};

}  // namespace game::abilities
