#include "game/economy/chests_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"

#include <fmt/format.h>

namespace game::economy {

using core::Saving;
using P = Saving::Player;

namespace {
std::string SlotKey(int id) {
    return fmt::format("{:02}", id);
}
}  // namespace

const char* ChestsManager::Name(chestType type) {
    switch (type) {
        case chestType::common:
            return "common";
        case chestType::rare:
            return "rare";
        case chestType::epic:
            return "epic";
        case chestType::free:
            return "free";
        case chestType::task:
            return "task";
    }
    return "common";
}

int ChestsManager::AvailableChestID() {
    for (int id = 0; id < kSlots; ++id) {
        if (!Saving::hasData(P::chests, SlotKey(id))) return kNoSlot;
        if (Saving::getData(P::chests, SlotKey(id)) == "n") return id;
    }
    return kNoSlot;
}

void ChestsManager::AddChest(const ChestData& c) {
    Saving::setData(P::chests, SlotKey(c.id),
                    fmt::format("{}+{}+{}+{}+{}", c.id, c.startTime, static_cast<int>(c.type),
                                c.adAvailable ? 1 : 0, c.timeFinished ? 1 : 0));
}

bool ChestsManager::AddNewChest(chestType* added) {
    using engine::core::Random;
    ChestData chest;
    chest.id = AvailableChestID();
    if (chest.id == kNoSlot) return false;
    if (Random::Range(0, 100) < 10)
        chest.type = chestType::epic;
    else
        chest.type = Random::Range(0, 100) < 30 ? chestType::rare : chestType::common;
    chest.adAvailable = chest.type != chestType::epic;
    const int bonus = core::intParse::ParseFast(Saving::getData(P::chests, "bonus"));
    if (bonus < 2) {
        Saving::setData(P::chests, "bonus", std::to_string(bonus + 1));
        chest.startTime = 1;
        chest.timeFinished = true;
    }
    AddChest(chest);
    engine::core::log::Info("Chest: a {} chest in slot {}", Name(chest.type), chest.id);
    if (added) *added = chest.type;
    return true;
}

}  // namespace game::economy
