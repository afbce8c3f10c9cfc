#pragma once
// The power indicator's look: one icon per triggered detail, painted from shapes and registered
// as "abil_0" to "abil_4", and its state machine: "hidden" (the default), "up" (refilling, dim),
// "down" (draining, beating), "ready" (full, glowing), reached by the triggers of those names.
#include "engine/anim/anim_controller.h"

#include <memory>
#include <string>

namespace game::abilities::art {

void RegisterSprites();  // may run again
std::string IconName(int detail);
std::shared_ptr<const engine::anim::AnimController> IndicatorController();

}  // namespace game::abilities::art
