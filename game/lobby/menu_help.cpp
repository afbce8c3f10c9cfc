#include "game/lobby/menu_help.h"

#include "engine/core/engine.h"

namespace game::lobby {
namespace {
engine::core::OnReset g_reset([] { MenuHelp::Instance = nullptr; });
}
}  // namespace game::lobby
