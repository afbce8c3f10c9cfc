/*
 * Listens to the animator on its own object and disables it at the event "end"; without an
 * animator it does nothing.
 */
#include "game/lobby/anim_control.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace game::lobby {

void AnimControl::Awake() {
    if (auto* anim = GetComponent<engine::anim::Animator>())
        anim->onEvent.Add([this](const std::string& e) {
            if (e == "end") DisableAnim();
        });
}

void AnimControl::DisableAnim() {
    if (auto* anim = GetComponent<engine::anim::Animator>()) anim->SetEnabled(false);
}

}  // namespace game::lobby
