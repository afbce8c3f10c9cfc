#pragma once
// ChestsManager: the travel map's three chest slots in the player record (`chests`.`00` to
// `02`: "n" when empty, else `id+startTime+type+adAvailable+timeFinished`) and their timers on
// the trusted clock. A successful run outside the cups puts a chest of a random kind into the
// first free slot; the first two such chests (`chests`.`bonus` below 2) come ready to open. A
// chest unlocks from the moment its timer starts; the time is only ever compared with the
// stored start, so a timer that ran out while the game was closed is finished at the next
// check. Times are trusted-clock seconds, 0 meaning "not synced": nothing starts or finishes
// then. A slot value that does not read as a chest is logged and left as it is (the slot
// stays taken), so a damaged entry is never overwritten by a new chest. Only SetTimer saves.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game::economy {

struct ChestsManager {
    enum class chestType { common = 0, rare = 1, epic = 2, free = 3, task = 4 };
    static constexpr int kSlots = 3;
    static constexpr int kNoSlot = 9;
    static constexpr int kFreeChest = 3;

    struct ChestData {
        int id = 0;
        int64_t startTime = 0;  // trusted-clock seconds; 0 = not started
        chestType type = chestType::common;
        bool adAvailable = false;
        bool timeFinished = false;
    };
    // The showcase chests: opened at once, never stored.
    static constexpr ChestData chestShowRare{4, 0, chestType::rare, false, true};
    static constexpr ChestData chestShowEpic{5, 0, chestType::epic, false, true};
    static constexpr ChestData chestShowTask{6, 0, chestType::task, false, true};
    static constexpr ChestData chestShowCommon{7, 0, chestType::common, false, true};

    static inline std::vector<ChestData> chestsData;  // the occupied, readable slots

    static const char* Name(chestType type);
    static std::optional<chestType> ParseType(std::string_view name);
    // The kind's unlocking time (`staticValues`.`ch` + name); 0 for the task chest.
    static int64_t Duration(chestType type);
    // Seconds until the chest can be opened at `now`, never more than its whole duration; 0
    // when finished, its whole duration while waiting, -1 when unlocking but unsynced.
    static int64_t TimeLeft(const ChestData& chest, int64_t now);

    // Reads the slots from the record into chestsData.
    static void PrepareChestData();
    static bool ChestAvailable(int id);
    // Showcase ids give their constants, a slot its chest; nothing for an empty slot.
    static std::optional<ChestData> GetChest(int id);
    // The first empty slot, kNoSlot when all are taken or the record has no chest slots.
    static int AvailableChestID();
    static void AddChest(const ChestData& chest);
    static void RemoveChest(int id);
    // Starts unlocking at `now`; false, nothing changed, when unsynced or there is no waiting
    // chest in the slot. Saves the record without cloud upload.
    static bool SetTimer(int id, int64_t now);
    // Marks the chest finished once its time has run out; true when it changed. A start after
    // `now` (a record from a clock that ran ahead) is moved to `now` and logged.
    static bool FinishTimer(int id, int64_t now);
    // FinishTimer for every slot (the lobby's load and every clock sync).
    static void FinishTimers(int64_t now);
    // Draws the kind (one in ten epic, then three in ten of the rest rare) and stores it in the
    // first free slot; false when every slot is taken.
    static bool AddNewChest(chestType* added = nullptr);
};

}  // namespace game::economy
