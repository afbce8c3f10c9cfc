/*
 * Registers a callback for the engine's reset that nulls the listed Instance pointers and drops
 * the shield's protection, so neither carries over into what follows.
 */
#include "game/abilities/ability_hooks.h"

#include "engine/core/engine.h"

namespace game::abilities {

namespace {
engine::core::OnReset g_reset([] {
    PlayerAbil::Instance = nullptr;
    PlayerAbil1::Instance = nullptr;
    PlayerAbil4::Instance = nullptr;
    PlayerAbil4::isProtected = false;
    PlayerActiv1::Instance = nullptr;
    PlayerActiv2::Instance = nullptr;
    PlayerActiv3::Instance = nullptr;
    PlayerActiv4::Instance = nullptr;
});
}  // namespace

}  // namespace game::abilities
