#pragma once
// ChestOpening: where the lobby's reward chests (the mission's, the daily reward's) are opened.
// The chest-opening screen takes them with Use; without one, the chest's reward is paid into
// the record at once and logged, so a reward is never lost for want of its screen. `done` runs
// when the chest has been opened and its screen closed.
#include "game/economy/chests_manager.h"

#include <functional>

namespace game::lobby {

struct ChestOpening {
    using Done = std::function<void()>;
    using Opener = std::function<void(const economy::ChestsManager::ChestData&, Done)>;
    static void Use(Opener opener);  // an empty one brings the direct payout back
    static void Open(const economy::ChestsManager::ChestData& chest, Done done);
};

}  // namespace game::lobby
