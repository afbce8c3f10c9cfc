#include "game/lobby/menu_help.h"

#include "engine/core/engine.h"
#include "game/lobby/menu_cups.h"

namespace game::lobby {
namespace {
engine::core::OnReset g_reset([] {
    MenuHelp::Instance = nullptr;
    MenuCups::Instance = nullptr;
});
}
}  // namespace game::lobby
