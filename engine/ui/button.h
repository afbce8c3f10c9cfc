#pragma once
// Button: a press-and-release target. A click (release over the button, no drag) raises
// onClick while the button is interactable. Its look follows its state: when an animator is
// attached to the object it gets the triggers "Normal", "Pressed" and "Disabled"; otherwise the
// target graphic is tinted by the state's colour.
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/event_system.h"

#include <glm/glm.hpp>

namespace engine::ui {

class Graphic;

class Button : public PointerHandler {
  public:
    core::Event<> onClick;
    core::Ref<Graphic> targetGraphic;  // tinted when no animator is attached
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool IsInteractable() const override;

    void Start() override;
    void OnEnable() override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

  private:
    enum class State { Normal, Pressed, Disabled };
    void Show(State state);

    bool interactable_ = true;
    bool pressed_ = false;
    glm::vec4 baseColor_{1.0f};
    bool baseKnown_ = false;
};

}  // namespace engine::ui
