#pragma once
// PlayerSpeed: the speed pickup's boost. For 3 s the sledge gets a growing push along its
// forward axis (an immediate velocity change each step), then the push fades out over about
// 2 s. Activating again while it runs restarts the full boost.
#include "engine/core/component.h"

namespace engine::render {
class ParticleSystem;
}
namespace engine::audio {
class AudioSource;
}

namespace game::player {

class PlayerSpeed : public engine::core::Behaviour {
  public:
    static inline PlayerSpeed* Instance = nullptr;
    static constexpr float power = 5;
    engine::render::ParticleSystem* prt = nullptr;
    engine::audio::AudioSource* snd = nullptr;
    float activeTime = 0, acceleration_previous = 0, acceleration_current = 0;
    bool isOff = false;

    void Activate();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
};

}  // namespace game::player
