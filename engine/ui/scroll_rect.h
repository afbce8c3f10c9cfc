#pragma once
// ScrollRect: a scroll view. Dragging moves its content (a child RectTransform) inside the
// view's own rectangle; on release the content glides on with the drag's speed, slowing by
// decelerationRate per second. The content never leaves the view: an edge of content larger
// than the view stays outside it, and content smaller than the view keeps to the top left.
// Pair it with a RectMask on the same object to clip the content.
#include "engine/core/object.h"
#include "engine/ui/event_system.h"

#include <glm/glm.hpp>

namespace engine::ui {

class RectTransform;

class ScrollRect : public PointerHandler {
  public:
    core::Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second

    glm::vec2 velocity() const { return velocity_; }  // canvas units per second

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent&) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent&) override;
    void LateUpdate() override;  // after the game moved things, before the layout pass

  private:
    // Moves the content by delta canvas units, kept inside the view; returns the move done.
    glm::vec2 MoveContent(glm::vec2 delta);

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
};

}  // namespace engine::ui
