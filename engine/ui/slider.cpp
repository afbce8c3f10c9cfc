/*
 * Turns pointer positions into a clamped value and that value into anchors. A press or drag goes
 * through SetFromPointer to SetValue, which stores the value and moves the fill and handle before
 * it tells listeners.
 */
#include "engine/ui/slider.h"
#include "engine/core/game_object.h"

#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Slider::Clamp(float v) const {
    // The bounds are sorted because std::clamp needs low <= high; minValue 10 with maxValue 0
    // gives a slider that falls from left to right.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    Place();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping, so dragging on past an end raises nothing more.
    if (value_ != before) onValueChanged(value_);
}

void Slider::Place() {
    const float t = normalizedValue();
    if (auto* f = fillRect.get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {t, 1};
    }
    if (auto* h = handleRect.get()) {
        h->anchorMin = {t, 0};
        h->anchorMax = {t, 1};
    }
}

void Slider::SetFromPointer(glm::vec2 p) {
    if (!IsInteractable()) return;
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || rt->rect().width <= 0) return;
    const float t = std::clamp((p.x - rt->rect().x) / rt->rect().width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    SetFromPointer(e.position);
}

}  // namespace engine::ui
