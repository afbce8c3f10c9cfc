#include "app/sledge-record/equip_commands.h"

#include "game/economy/equipment.h"

#include <iostream>

namespace sledge_record {

using game::economy::Equipment;
using game::economy::EquipRefusal;

namespace {

// A single digit 0-9, else out of range (the rules name the range in their refusal).
int Digit(const std::string& text) {
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : 99;
}

std::string Refused(EquipRefusal r, const std::string& what) {
    return what + ": " + Equipment::Explain(r);
}

}  // namespace

std::string EquipCommand(const std::string& slot, const std::string& detail) {
    const int d = detail == "n" ? Equipment::kNone : Digit(detail);
    if (const EquipRefusal r = Equipment::Equip(Digit(slot), d); r != EquipRefusal::none)
        return Refused(r, "cannot equip detail " + detail + " in slot " + slot);
    return "";
}

std::string UpgradeCommand(const std::string& detail) {
    const int d = Digit(detail);
    if (const EquipRefusal r = Equipment::CheckUpgrade(d); r != EquipRefusal::none) {
        std::string why = Refused(r, "cannot upgrade detail " + detail);
        if (r == EquipRefusal::notEnoughPieces)
            why += " (" + std::to_string(Equipment::Pieces(d)) + " of " +
                   std::to_string(Equipment::PiecesNeeded(Equipment::Level(d))) + ")";
        if (r == EquipRefusal::notEnoughGifts)
            why += " (it costs " + std::to_string(Equipment::Price(Equipment::Level(d))) + ")";
        return why;
    }
    Equipment::Upgrade(d);
    std::cerr << "detail " << d << ": level " << Equipment::Level(d) << ", values "
              << Equipment::Value1(d)
              << (Equipment::IsTriggered(d) ? "," + Equipment::Value2(d) : std::string()) << '\n';
    return "";
}

}  // namespace sledge_record
