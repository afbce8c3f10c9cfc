#pragma once
// Garage: the rules of the garage over the player record, apart from its screens.
//
// Equipment: a tapped detail goes into the slot its kind takes (triggered abilities 0 to 4 into
// slot 0, effects 5 to 9 into the first empty slot of 1 to 3). It never pushes another detail
// out: when its slots are taken, or it is already equipped, the slots in the way are named to
// be highlighted and nothing changes. The slot rules themselves are economy::Equipment's.
//
// Skins: 12 sledge models with 7 colours each and 7 animal models with 4 to 7 colours; each
// model's colour string (`sledgeStat` / `animStat`) holds "0" locked, "1" unlocked by a chest
// and buyable, "2" bought. Only a bought colour can be selected; only an unlocked one can be
// bought. Browsing never writes; selecting and buying write at once. A damaged colour
// character reads as locked (logged). Nothing here saves the record.
#include <array>
#include <string>

namespace game::lobby {

struct Garage {
    // --- equipment
    struct EquipResult {
        int slot = -1;  // the slot that took the detail, -1 when nothing changed
        std::array<bool, 4> highlighted{};
        bool changed() const { return slot >= 0; }
    };
    static EquipResult EquipItem(int detail);
    static bool IsAvailableToEquip(int detail);
    // Empties a slot that holds a detail; false (nothing changed) for an empty or locked one.
    static bool Unequip(int slot);
    static int SlotDetail(int slot);  // the detail in the slot, -1 when none
    // True once no slot is empty or locked; marks `playerStat`.`fullEqp` the first time.
    static bool CheckFullyEquipped();
    // Details whose pieces reach their next upgrade while below the highest level.
    static bool IsReadyToUpgrade(int detail);
    static int ReadyToUpgrade();

    // --- skins
    enum class Kind { sledge, animal };
    enum class Colour { locked, buyable, owned };
    static int Models(Kind kind);  // 12 sledges, 7 animals (the selection strings' lengths)
    static std::string ColourString(Kind kind, int model);
    static int Colours(Kind kind, int model);
    static Colour ColourOf(Kind kind, int model, int colour);
    static bool IsLockedModel(Kind kind, int model);  // no colour unlocked
    static bool HasOwnedColour(Kind kind, int model);
    static int SelectedModel(Kind kind);
    // The model's saved colour; the first bought one when the saved one is not bought.
    static int SelectedColour(Kind kind, int model);
    // The model next to `model`, wrapping round at both ends.
    static int NextModel(Kind kind, int model, bool forward);
    // Selects a bought colour (and its model); false, nothing written, for any other.
    static bool Select(Kind kind, int model, int colour);
    // Owned colours of the kind x `itemsCost`.`newColor`.
    static int ColourPrice(Kind kind);
    struct Purchase {
        bool bought = false;
        int price = 0, shortfall = 0;
    };
    // Buys an unlocked colour and selects it. Refused, nothing changes: a colour not for sale,
    // or too few gifts (the not-enough-gifts screen opens, `shortfall` holds the gifts missing).
    static Purchase BuyColour(Kind kind, int model, int colour);

    // --- start
    // The scene the start button loads: "lvl_" and the chosen level's scene number, or
    // "lvl_endless_" and the cup number for a cup; "" when the chosen level is damaged.
    static std::string RunScene();
    // Counts a run started from the garage (`info`.`adsIndex`).
    static void CountRunStart();
};

}  // namespace game::lobby
