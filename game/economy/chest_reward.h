#pragma once
// ChestReward: what an opened chest pays. The kind's row of `chestsReward` has four groups
// (gifts, gems, pieces, skin colour), each "base,extra,chance"; a granted group pays base plus
// 0..extra. Pieces go only to details that can still take them (unlocked and below the top
// level), drawn without repetition across chests until each has had its turn; a skin colour
// unlocks the first locked colour of a model, never more than one new model at a time. The
// draws use the game's one seedable random source, so a seed repeats a chest exactly. Open
// writes the record but does not save it.
#include "game/economy/chests_manager.h"

#include <array>
#include <string>
#include <vector>

namespace game::economy {

struct skinData {
    int id1 = 0;   // model
    int id2 = 0;   // colour
    int type = 2;  // 0 sledge, 1 animal, 2 nothing left to unlock
};

struct ChestPayout {
    int gifts = 0, gems = 0, pieces = 0;
    std::vector<std::pair<int, int>> details;  // (detail, pieces) in the order drawn
    skinData skin;                             // type 2 when no colour was given
};

struct ChestReward {
    static constexpr int kNoDetail = 10;
    static inline std::array<bool, 10> detailsID{};  // true: not to be drawn now
    static inline int availableDetailsCount = 0;
    static inline bool isDetailsFull = false;
    static inline std::array<std::vector<std::string>, 2> skins;  // colour strings per model
    static inline std::array<int, 2> lockedSkin{};
    static inline std::array<bool, 2> isSkinFull{};

    // Both at once, from the record: before any chest is opened.
    static void Prepare();
    static void UpdateAllDetails();
    static void UpdateDetailsID(int id);
    static void UpdateDetailsID_upgrade(int id);
    static void UpdateDetailsID_unlock(int id);
    static int AvailableDetailsCount() { return availableDetailsCount; }
    static bool AvailableSkins() { return !isSkinFull[0] || !isSkinFull[1]; }
    static int GetAvailableDetailsID();
    static skinData GetAvailableSkinID();
    static void SyncAllSkins();
    static void UpdateSkin(int kind);

    // The whole draw for a chest of that kind, paid into the record.
    static ChestPayout Open(ChestsManager::chestType kind);
    // Splits a pieces amount over details (the shares, in the order they are handed out).
    static std::vector<int> SplitPieces(int total);
};

}  // namespace game::economy
