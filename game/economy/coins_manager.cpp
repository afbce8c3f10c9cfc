#include "game/economy/coins_manager.h"

#include "engine/core/engine.h"

namespace game::economy {
namespace {
engine::core::OnReset g_reset([] { CoinsManager::Instance = nullptr; });
}
}  // namespace game::economy
