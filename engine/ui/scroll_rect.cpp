#include "engine/ui/scroll_rect.h"
#include "engine/core/game_object.h"

#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// The shift along one axis that brings content [c0, c1] back over view [v0, v1]: larger content
// must cover the view, smaller content sticks to the far end (the top, or the left when
// startAtLow).
float Correction(float c0, float c1, float v0, float v1, bool startAtLow) {
    if (c1 - c0 <= v1 - v0) return startAtLow ? v0 - c0 : v1 - c1;
    if (c0 > v0) return v0 - c0;
    if (c1 < v1) return v1 - c1;
    return 0.0f;
}

}  // namespace

glm::vec2 ScrollRect::MoveContent(glm::vec2 delta) {
    RectTransform* c = content.get();
    const RectTransform* view = GetComponent<RectTransform>();
    if (!c || !view) return {0, 0};
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    const glm::vec2 before = c->anchoredPosition;
    c->anchoredPosition += delta;
    // Lay the content out now against the view (its parent) to see where it would land.
    c->Compute(view->rect(), view->scaleFactor());
    const Rect& r = c->rect();
    const Rect& v = view->rect();
    const float s = std::max(view->scaleFactor(), 1e-6f);
    const glm::vec2 fix{horizontal ? Correction(r.x, r.xMax(), v.x, v.xMax(), true) : 0.0f,
                        vertical ? Correction(r.y, r.yMax(), v.y, v.yMax(), false) : 0.0f};
    c->anchoredPosition += fix / s;
    return c->anchoredPosition - before;
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = {0, 0};
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    const RectTransform* view = GetComponent<RectTransform>();
    const float s = view ? std::max(view->scaleFactor(), 1e-6f) : 1.0f;
    const glm::vec2 moved = MoveContent(e.delta / s);
    const float dt = core::Time::unscaledDeltaTime;
    // The release speed is a short running mean of the drag, so a last jittery frame does
    // not decide the glide.
    if (dt > 0) velocity_ = glm::mix(velocity_, moved / dt, 0.5f);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    if (!inertia) velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
    if (dragging_ || velocity_ == glm::vec2(0.0f)) return;
    const float dt = core::Time::unscaledDeltaTime;
    const glm::vec2 wanted = velocity_ * dt;
    const glm::vec2 moved = MoveContent(wanted);
    // A clamped axis stops; the other glides on.
    for (int a = 0; a < 2; ++a)
        if (std::abs(moved[a] - wanted[a]) > 1e-4f) velocity_[a] = 0;
    velocity_ *= std::pow(decelerationRate, dt);
    if (glm::length(velocity_) < 1.0f) velocity_ = {0, 0};
}

}  // namespace engine::ui
