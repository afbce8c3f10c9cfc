#pragma once
// The player as the level spawns it: the sledge's body with its collider and crash sensor, the
// holders of the sledge and animal models, the rider, the run's effects and loop sounds, and
// the components of the run. BreakSensor forwards the sensor's contacts to the run.
#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace engine::physics {
class Collider;
}
namespace engine::render {
class ParticleSystem;
}
namespace engine::audio {
class AudioSource;
}

namespace game::player {

engine::core::GameObject* BuildPlayer(engine::core::Transform* parent);

// One effect of the player's rig: particles from a cone at a local position, not playing
// until asked; a burst above 0 throws that many at once.
struct EffectLook {
    glm::vec3 position;
    glm::vec4 colour;
    float rate, lifetime, speed, size, gravity, angle;
    bool looping;
    int burst;
};
engine::render::ParticleSystem* BuildEffect(engine::core::Transform* parent, const char* name,
                                            const EffectLook& look);
// A looping sound of the synthesized clip, silent until the rig raises it.
engine::audio::AudioSource* BuildLoop(engine::core::Transform* parent, const char* clip);

class BreakSensor : public engine::core::Behaviour {
  public:
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

// Poses the rider from the run's animation parameters "turn" (-1 left .. 1 right) and
// "up_down" (-1 squashed .. 1 stretched in the air).
class RiderPose : public engine::core::Behaviour {
  public:
    void LateUpdate() override;
};

// The player's physical layers: the sledge collides with obstacles on 11, 21 and 22; its crash
// sensor with 22. The grace period after a rewind switches those pairs off.
constexpr int kPlayerLayer = 12;
constexpr int kSensorLayer = 13;

}  // namespace game::player
