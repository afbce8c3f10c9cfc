#include "app/sledge-record/chest_commands.h"

#include "game/core/time_manager.h"
#include "game/economy/chest_reward.h"
#include "game/economy/chests_manager.h"

#include <fmt/format.h>

#include <chrono>

namespace sledge_record {

using game::economy::ChestReward;
using game::economy::ChestsManager;

int64_t HostNow() {
    const auto unix = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    return unix + game::core::DateTime::kUnixEpochSeconds;
}

namespace {
std::string State(const ChestsManager::ChestData& c, int64_t now) {
    if (c.timeFinished) return "ready";
    if (c.startTime == 0) return fmt::format("waiting {} s", ChestsManager::TimeLeft(c, now));
    const int64_t left = ChestsManager::TimeLeft(c, now);
    return left == 0 ? "ready" : fmt::format("unlocking {} s", left);
}
}  // namespace

std::string ChestsListing(int64_t now) {
    ChestsManager::PrepareChestData();
    ChestsManager::FinishTimers(now);
    std::string out;
    for (int id = 0; id < ChestsManager::kSlots; ++id) {
        const auto chest = ChestsManager::GetChest(id);
        if (chest)
            out += fmt::format("{} {} {}{}\n", id, ChestsManager::Name(chest->type),
                               State(*chest, now), chest->adAvailable ? " video" : "");
        else
            out +=
                fmt::format("{} {}\n", id, ChestsManager::ChestAvailable(id) ? "damaged" : "empty");
    }
    return out;
}

std::string OpenChestCommand(const std::string& slot, int64_t now, std::string& paidText) {
    const int id = slot.size() == 1 && slot[0] >= '0' && slot[0] <= '2' ? slot[0] - '0' : -1;
    if (id < 0) return "chest slots are 0 to 2: " + slot;
    ChestsManager::PrepareChestData();
    ChestsManager::FinishTimers(now);
    const auto chest = ChestsManager::GetChest(id);
    if (!chest)
        return fmt::format("slot {} holds no chest{}", id,
                           ChestsManager::ChestAvailable(id) ? " that can be read" : "");
    if (!chest->timeFinished)
        return fmt::format("the {} chest in slot {} is locked ({})",
                           ChestsManager::Name(chest->type), id, State(*chest, now));
    ChestReward::Prepare();
    ChestsManager::RemoveChest(id);
    const auto paid = ChestReward::Open(chest->type);
    paidText = fmt::format("{} chest: gifts +{}, gems +{}, pieces +{}",
                           ChestsManager::Name(chest->type), paid.gifts, paid.gems, paid.pieces);
    for (const auto& [detail, pieces] : paid.details)
        paidText += fmt::format(" (detail {}: {})", detail, pieces);
    if (paid.skin.type != 2)
        paidText += fmt::format(", colour {} of {} {}", paid.skin.id2,
                                paid.skin.type == 0 ? "sledge" : "animal", paid.skin.id1);
    return "";
}

}  // namespace sledge_record
