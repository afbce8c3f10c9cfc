#pragma once
// RectTransform: the rectangle of a UI object, laid out against its parent's rectangle by
// anchors (fractions of the parent), a pivot (fraction of itself), an anchored position and a
// size delta in canvas units. The UI system computes `rect` top-down once per frame, in screen
// pixels with the origin at the bottom left (y up, as GL and the safe area count).
#include "engine/core/component.h"
#include "engine/platform/screen.h"

#include <glm/glm.hpp>

namespace engine::ui {

using platform::Rect;

class RectTransform : public core::Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Edges relative to the anchors, another view of anchoredPosition and sizeDelta.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsets(glm::vec2 min, glm::vec2 max);
    void Stretch();  // anchors over the whole parent, no offsets

    // Screen pixels as of the UI system's last layout pass (laid out now if the last frame
    // left it out).
    const Rect& rect() const;
    float scaleFactor() const;  // pixels per canvas unit

    // One layout step: this rectangle inside parent, canvas units scaled by scale. The
    // object's local scale (animated pops) scales the rectangle about its pivot.
    void Compute(const Rect& parent, float scale);

  private:
    friend class UISystem;
    Rect rect_;
    float scale_ = 1.0f;
};

}  // namespace engine::ui
