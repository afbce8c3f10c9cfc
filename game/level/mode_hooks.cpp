/*
 * Empties both Instance pointers on an engine reset, leaving neither screen published.
 */
#include "game/level/mode_hooks.h"

#include "engine/core/engine.h"

namespace game::level {
namespace {
engine::core::OnReset g_reset([] {
    GameLifeBonus::Instance = nullptr;
    GameRestart::Instance = nullptr;
});
}
}  // namespace game::level
