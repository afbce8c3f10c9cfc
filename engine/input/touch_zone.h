#pragma once
// TouchZone: a screen rectangle that touches are tested against, named by its object's tag
// ("left", "right", "pause", ...). Only enabled zones on active objects take part. Keys and
// gamepad buttons touch the centre of the zone with the tag they map to, so steering code
// reads every source the same way. Rectangles are normalized screen coordinates, origin
// bottom-left; the topmost zone is the one with the highest order (the later one on ties).
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine::input {

class TouchZone : public core::Behaviour {
  public:
    glm::vec2 min{0.0f};  // normalized, bottom-left corner
    glm::vec2 max{1.0f};  // normalized, top-right corner
    int order = 0;        // higher is on top

    void SetRect(glm::vec2 minCorner, glm::vec2 maxCorner) {
        min = minCorner;
        max = maxCorner;
    }
    bool Contains(glm::vec2 screenPos) const;  // pixels
    glm::vec2 CenterPixels() const;

    // The topmost zone under a screen position in pixels, or null.
    static TouchZone* Hit(glm::vec2 screenPos);
    // The topmost zone with that tag, or null.
    static TouchZone* FindByTag(const std::string& tag);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::input
