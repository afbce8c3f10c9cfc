#pragma once
// Camera impulses: an ImpulseSource fires a shake at its position (a landing, a blast); every
// virtual camera with an ImpulseListener on the same channel feels it as a displacement:
// velocity * smooth noise * envelope (attack, sustain, decay) * distance decay (full inside
// impactRadius, fading to nothing over dissipationDistance beyond it). Game time.
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine::render {

struct ImpulseEnvelope {
    float attack = 0.0f;
    float sustain = 0.2f;
    float decay = 0.7f;
    float Value(float t) const;  // 0 before the start and after the decay
    float duration() const { return attack + sustain + decay; }
};

class ImpulseSource : public core::Behaviour {
  public:
    ImpulseEnvelope envelope;
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    float impactRadius = 100.0f;
    float dissipationDistance = 1000.0f;
    glm::vec3 defaultVelocity{0, -1, 0};
    uint32_t channel = 1;

    void GenerateImpulse() { GenerateImpulse(defaultVelocity); }
    void GenerateImpulse(float force) { GenerateImpulse(defaultVelocity * force); }
    void GenerateImpulse(const glm::vec3& velocity);
};

class ImpulseListener : public core::Behaviour {
  public:
    float gain = 1.0f;
    uint32_t channelMask = 0xffffffffu;
};

struct Impulses {
    // The summed displacement of the live impulses heard at a point now.
    static glm::vec3 DisplacementAt(const glm::vec3& position, uint32_t channelMask);
    static int liveCount();  // also drops the finished ones
    static void Clear();
};

}  // namespace engine::render
