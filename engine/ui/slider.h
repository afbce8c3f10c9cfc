#pragma once
// Slider: a value in [minValue, maxValue] picked by pressing or dragging along the slider,
// left to right. It places its fill (anchors 0..value) and its handle (anchored at the value)
// inside the slider's rectangle, and raises onValueChanged when the value changes.
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/event_system.h"

namespace engine::ui {

class RectTransform;

class Slider : public PointerHandler {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    core::Ref<RectTransform> fillRect;
    core::Ref<RectTransform> handleRect;
    core::Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);  // raises onValueChanged when it changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    bool IsInteractable() const override {
        return interactable && PointerHandler::IsInteractable();
    }
    bool WantsDrag() const override { return true; }
    void Start() override { Place(); }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

  private:
    float Clamp(float v) const;
    void Place();
    void SetFromPointer(glm::vec2 position);

    float value_ = 0.0f;
};

}  // namespace engine::ui
