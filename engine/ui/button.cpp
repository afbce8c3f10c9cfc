/*
 * Turns pointer events into a look and the onClick event. pressed_ ties a release to a press that
 * was accepted, and Show applies each new state, to the animator if there is one and otherwise to
 * the graphic.
 */
#include "engine/ui/button.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

#include "engine/ui/graphic.h"

namespace engine::ui {

void Button::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    pressed_ = false;
    // Asks IsInteractable rather than `on`, since a CanvasGroup above may still hold the button
    // disabled.
    Show(IsInteractable() ? State::Normal : State::Disabled);
}

bool Button::IsInteractable() const {
    return interactable_ && PointerHandler::IsInteractable();
}

void Button::Start() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (targetGraphic) {
        // Tints multiply this stored colour, not the current one, so repeated presses do not
        // darken the graphic further.
        baseColor_ = targetGraphic->color;
        baseKnown_ = true;
    }
    Show(IsInteractable() ? State::Normal : State::Disabled);
}

void Button::OnEnable() {
    pressed_ = false;
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    Show(State::Pressed);
}

void Button::OnPointerUp(const PointerEvent&) {
    if (!pressed_) return;
    pressed_ = false;
    Show(IsInteractable() ? State::Normal : State::Disabled);
}

void Button::OnPointerClick(const PointerEvent&) {
    // Checked again because the button may have been disabled since the press. pressed_ is no help
    // here: the release arrives first and clears it.
    if (IsInteractable()) onClick();
}

void Button::Show(State state) {
    if (auto* animator = GetComponent<anim::Animator>()) {
        animator->SetTrigger(state == State::Normal    ? "Normal"
                             : state == State::Pressed ? "Pressed"
                                                       : "Disabled");
        return;
    }
    Graphic* g = targetGraphic.get();
    // Until Start has stored the base colour there is nothing to tint from; Start then shows the
    // current state itself.
    if (!g || !baseKnown_) return;
    const glm::vec4 tint = state == State::Normal    ? normalColor
                           : state == State::Pressed ? pressedColor
                                                     : disabledColor;
    g->color = baseColor_ * tint;
}

}  // namespace engine::ui
