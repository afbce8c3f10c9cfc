/*
 * Hands a chest to the opening screen when there is one; otherwise prepares and pays it on the
 * spot, refreshes the balances and runs the callback before returning.
 */
#include "game/lobby/chest_opening.h"

#include "engine/core/log.h"
#include "game/economy/chest_reward.h"
#include "game/economy/coins_manager.h"
#include "game/lobby/menu_chest_open.h"

namespace game::lobby {

void ChestOpening::Open(const economy::ChestsManager::ChestData& chest,
                        std::function<void()> done) {
    if (MenuChestOpen* screen = MenuChestOpen::Instance) {
        screen->Show(chest, std::move(done));
        // The screen now owns the callback and the chest; going on would pay it twice.
        return;
    }
    using economy::ChestReward;
    ChestReward::Prepare();
    const economy::ChestPayout pay = ChestReward::Open(chest.type);
    economy::CoinsManager::UpdateAllData();
    engine::core::log::Info("Chest {} ({}) paid at once: {} gifts, {} gems, {} pieces", chest.id,
                            economy::ChestsManager::Name(chest.type), pay.gifts, pay.gems,
                            pay.pieces);
    if (done) done();
}

}  // namespace game::lobby
