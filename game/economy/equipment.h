#pragma once
// Equipment: the rules of the ten equipment details over the player record. A detail has
// pieces (`equipDetails`), an upgrade level 0 to `upgLvlMax` (`equipLvls`) and its current
// values (`equipValues`); it is locked while both pieces and level are 0. The four slots are
// `player`.`itemID`: slot 0 takes a triggered ability (details 0 to 4), slots 1 to 3 an equipped
// effect (details 5 to 9); "n" is an open empty slot, "l" a locked one. Every operation reads
// the record afresh and either makes its whole change or, refused, changes nothing. Nothing
// here saves the record; the garage, the chests and the tools call this.
#include <string>

namespace game::economy {

enum class EquipRefusal {
    none,
    unknownDetail,
    unknownSlot,
    wrongSlot,        // a triggered ability outside slot 0, or an effect in it
    lockedSlot,       // "l": not opened by stars yet
    lockedDetail,     // no pieces and level 0
    alreadyEquipped,  // an effect already sits in another slot
    maxLevel,
    notEnoughPieces,
    notEnoughGifts
};

struct Equipment {
    static constexpr int kDetails = 10;
    static constexpr int kSlots = 4;
    static constexpr int kNone = -1;

    static bool IsTriggered(int detail) { return detail >= 0 && detail <= 4; }
    static int Pieces(int detail);
    static int Level(int detail);
    static int MaxLevel();
    static bool IsLocked(int detail);
    // The values as stored, value 1 and value 2 (details 0 to 4; empty for the others).
    static std::string Value1(int detail);
    static std::string Value2(int detail);

    // Pieces the upgrade from `level` consumes, and its price in gifts.
    static int PiecesNeeded(int level);
    static int Price(int level);
    // What the next upgrade of the detail adds to value 1 and takes from value 2.
    struct Growth {
        float value1 = 0, value2 = 0;
    };
    static Growth NextGrowth(int detail);

    static EquipRefusal CheckUpgrade(int detail);
    // Pays the price, spends the pieces, grows the values and raises the level.
    static EquipRefusal Upgrade(int detail);

    static std::string Slots();  // `itemID`
    // Puts the detail into the slot (what it held comes off); kNone empties the slot.
    static EquipRefusal CheckEquip(int slot, int detail);
    static EquipRefusal Equip(int slot, int detail);
    // Opens each locked slot whose star threshold the player has reached; true when one opened.
    static bool OpenSlots();

    // The detail that the player's progress unlocks: by the cup distance ridden when the last
    // run chosen was a cup, else by the travel level number; kNone past the tables' ends.
    static int UnlockCandidate();
    // Unlocks the candidate when it is still locked (its first upgrade's pieces); returns it,
    // or kNone when nothing was unlocked.
    static int UnlockByProgress();
    static void AddPieces(int detail, int pieces);

    static const char* Explain(EquipRefusal r);
};

}  // namespace game::economy
