#pragma once
// A soft dark disc on the ground under a moving object: cheaper than shadow maps and enough for
// the low-poly look. Each frame the ground probe (a downward ray once physics is in; a flat
// ground height by default) gives the point and normal below the object; the disc fades out
// as the object rises above `fadeHeight`.
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>

namespace engine::render {

struct GroundHit {
    glm::vec3 point;
    glm::vec3 normal{0, 1, 0};
};

class BlobShadow : public core::Behaviour {
  public:
    float radius = 0.8f;
    float opacity = 0.45f;
    float fadeHeight = 4.0f;
    float groundHeight = 0.0f;  // used while no probe is set
    std::function<std::optional<GroundHit>(const glm::vec3& from)> groundProbe;

    // Where the disc lies this frame, if anywhere.
    std::optional<GroundHit> Probe() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::render
