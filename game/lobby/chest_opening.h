#pragma once
// ChestOpening: where the lobby's reward chests (the mission's, the daily reward's) are opened:
// on the chest-opening screen (MenuChestOpen), or, in a scene without it, paid into the record
// at once and logged, so a reward is never lost for want of its screen. `done` runs when the
// chest has been opened and its screen closed.
#include "game/economy/chests_manager.h"

#include <functional>

namespace game::lobby {

struct ChestOpening {
    static void Open(const economy::ChestsManager::ChestData& chest, std::function<void()> done);
};

}  // namespace game::lobby
