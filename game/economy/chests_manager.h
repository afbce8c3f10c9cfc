#pragma once
// ChestsManager: the travel map's three chest slots in the player record (`chests`.`00` to
// `02`: "n" when empty, else `id+startTime+type+adAvailable+timeFinished`). A successful run
// outside the cups puts a chest of a random kind into the first free slot; the first two such
// chests (`chests`.`bonus` below 2) come ready to open. Nothing here saves the record.
#include <cstdint>
#include <string>

namespace game::economy {

struct ChestsManager {
    enum class chestType { common = 0, rare = 1, epic = 2, free = 3, task = 4 };
    static constexpr int kSlots = 3;
    static constexpr int kNoSlot = 9;

    struct ChestData {
        int id = 0;
        int64_t startTime = 0;  // trusted-clock seconds; 0 = not started
        chestType type = chestType::common;
        bool adAvailable = false;
        bool timeFinished = false;
    };

    static const char* Name(chestType type);
    // The first empty slot, kNoSlot when all are taken or the record has no chest slots.
    static int AvailableChestID();
    static void AddChest(const ChestData& chest);
    // Draws the kind (one in ten epic, then three in ten of the rest rare) and stores it in the
    // first free slot; false when every slot is taken.
    static bool AddNewChest(chestType* added = nullptr);
};

}  // namespace game::economy
