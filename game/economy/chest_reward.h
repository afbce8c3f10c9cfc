#pragma once
// ChestReward: what an opened chest pays. The kind's row of `chestsReward` has four groups
// (gifts, gems, pieces, skin colour), each "base,extra,chance"; a granted group pays base plus
// 0..extra. Pieces go only to details that can still take them (unlocked and below the top
// level), drawn without repetition across chests until each has had its turn; a skin colour
// unlocks the first locked colour of a model, never more than one new model at a time. The
// draws use the game's one seedable random source, so a seed repeats a chest exactly. A chest
// is drawn first (Draw: the amounts and how the pieces split) and then paid share by share, so
// an opening screen can pay each reward as it reveals it; Open does both at once. Paying writes
// the record but does not save it.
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

// A chest's rewards as drawn, before anything is paid.
struct ChestDraw {
    ChestsManager::chestType kind = ChestsManager::chestType::common;
    int gifts = 0, gems = 0, pieces = 0, skin = 0;
    std::vector<int> shares;  // the pieces split over details; empty when no detail takes any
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

    static ChestDraw Draw(ChestsManager::chestType kind);
    // Pays one pieces share to a detail not yet given in this chest (`given`, which it extends);
    // the detail, or kNoDetail when none can take it.
    static int GiveShare(int share, std::vector<std::pair<int, int>>& given);
    // Unlocks one skin colour in the record and counts it as new; type 2 when none is left.
    static skinData GiveSkin();
    // The whole draw for a chest of that kind, paid into the record.
    static ChestPayout Open(ChestsManager::chestType kind);
    // The payout line of the log ("Chest rare opened: ..."), once a chest is fully paid.
    static void Log(ChestsManager::chestType kind, const ChestPayout& paid);
    // Splits a pieces amount over details (the shares, in the order they are handed out).
    static std::vector<int> SplitPieces(int total);
};

}  // namespace game::economy
