#include "game/level/mode_hooks.h"

#include "engine/core/engine.h"

namespace game::level {
namespace {
engine::core::OnReset g_reset([] {
    IngameType::Instance = nullptr;
    IngameTypeCheck::Instance = nullptr;
    EndlessTrack::Instance = nullptr;
    GameLifeBonus::Instance = nullptr;
    GameRestart::Instance = nullptr;
});
}
}  // namespace game::level
