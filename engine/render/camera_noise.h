#pragma once
// Procedural shake for a virtual camera: per axis a few summed smooth noise channels
// (frequency in Hz, amplitude), for position (metres, camera space) and rotation (degrees).
// Its own clock advances by dt * frequencyGain; amplitudeGain scales the result.
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace engine::render {

struct NoiseChannel {
    float frequency;
    float amplitude;
};

struct NoiseProfile {
    std::array<std::vector<NoiseChannel>, 3> position;
    std::array<std::vector<NoiseChannel>, 3> rotation;
    static NoiseProfile Handheld();  // a gentle hand-held sway
};

// Smooth gradient noise in about -1..1, continuous in t; `seed` picks an independent curve.
float SmoothNoise(float t, int seed);

class CameraNoise : public core::Behaviour {
  public:
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    NoiseProfile profile = NoiseProfile::Handheld();

    void Advance(float dt) { time_ += dt * frequencyGain; }
    glm::vec3 positionOffset() const;
    glm::vec3 rotationOffset() const;

  private:
    glm::vec3 Sum(const std::array<std::vector<NoiseChannel>, 3>& axes, int seedBase) const;
    float time_ = 0;
};

}  // namespace engine::render
