/*
 * Clears the four screens' published pointers on an engine reset, so none outlives its screen.
 */
#include "game/level/lobby_hooks.h"

#include "engine/core/engine.h"

namespace game::level {
namespace {
engine::core::OnReset g_reset([] {
    MenuHelp::Instance = nullptr;
    MenuCups::Instance = nullptr;
    MenuMission::Instance = nullptr;
    PreRunScreen::Instance = nullptr;
});
}
}  // namespace game::level
