#include "game/lobby/chest_opening.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/economy/chest_reward.h"
#include "game/economy/coins_manager.h"

namespace game::lobby {

namespace {
ChestOpening::Opener g_opener;
engine::core::OnReset g_reset([] { g_opener = nullptr; });
}  // namespace

void ChestOpening::Use(Opener opener) {
    g_opener = std::move(opener);
}

void ChestOpening::Open(const economy::ChestsManager::ChestData& chest, Done done) {
    if (g_opener) {
        g_opener(chest, std::move(done));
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
