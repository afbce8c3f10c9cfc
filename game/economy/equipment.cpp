/*
 * Works out and applies every change to the player's details straight on the record, with no
 * cached copy of its own. Check methods name the first reason for a refusal, and Upgrade and Equip
 * run the matching check before they write. Pieces, level and values sit in three record sections
 * under the same key, and a detail counts as unlocked once it has pieces or a level. Slots are one
 * string with a character each. Nothing here saves the record to storage.
 */
#include "game/economy/equipment.h"

#include "engine/core/log.h"
#include "game/core/equip_series.h"
#include "game/core/int_parse.h"
#include "game/core/number_format.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"

#include <array>
#include <utility>

namespace game::economy {

using core::intParse;
using core::NumberFormat;
using core::Saving;
using P = Saving::Player;
using S = Saving::Static;

namespace {

std::string Key(int detail) {
    return "eq" + std::to_string(detail);
}

bool Known(int detail) {
    return detail >= 0 && detail < Equipment::kDetails;
}

int Int(S section, const std::string& key) {
    return intParse::ParseFast(Saving::getData(section, key));
}

float Float(const std::string& text) {
    return NumberFormat::ParseFloat(text);
}

// Splits at the first comma only: "4.5,2" gives "4.5" and "2". Text without a comma comes back
// whole with an empty second part, which suits details that have one value.
std::pair<std::string, std::string> SplitComma(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return {text, ""};
    return {text.substr(0, comma), text.substr(comma + 1)};
}

// The travel map index (0-99) of each level that unlocks a detail; kNone for the others.
constexpr std::array<int, 35> kByLevel = {0, 5, 5, 2, 2, 3, 1, 1, 3, 3, 8, 1, 8, 6,  2,  8,  7, 6,
                                          4, 4, 9, 9, 9, 9, 6, 9, 7, 7, 7, 7, 7, -1, -1, -1, 6};
// Cup distance ridden: below `below` metres the detail is `detail`.
constexpr std::pair<int, int> kByDistance[] = {{1000, 0},  {2500, 5},  {5000, 2},  {7500, 3},
                                               {10000, 1}, {15000, 8}, {20000, 6}, {25000, 7},
                                               {30000, 4}, {35000, 9}};

}  // namespace

// An unknown detail reads as 0 pieces, and as level 0 below, so IsLocked reports it as locked.
int Equipment::Pieces(int detail) {
    return Known(detail) ? intParse::ParseFast(Saving::getData(P::equipDetails, Key(detail))) : 0;
}

int Equipment::Level(int detail) {
    return Known(detail) ? intParse::ParseFast(Saving::getData(P::equipLvls, Key(detail))) : 0;
}

int Equipment::MaxLevel() {
    return Int(S::staticValues, "upgLvlMax");
}

// Both are needed: the first upgrade may spend all the pieces, and the detail then stays unlocked
// through its level.
bool Equipment::IsLocked(int detail) {
    return Pieces(detail) == 0 && Level(detail) == 0;
}

std::string Equipment::Value1(int detail) {
    if (!Known(detail)) return "";
    return SplitComma(Saving::getData(P::equipValues, Key(detail))).first;
}

std::string Equipment::Value2(int detail) {
    if (!IsTriggered(detail)) return "";
    return SplitComma(Saving::getData(P::equipValues, Key(detail))).second;
}

// Level 0 has its own setting because the formula would give 0 there. With equipPlus at 4, level 3
// needs 3 + 4 * 3 = 15 pieces.
int Equipment::PiecesNeeded(int level) {
    if (level == 0) return Int(S::itemsCost, "equipStart");
    return level + Int(S::itemsCost, "equipPlus") * level;
}

// The price of leaving the given level; the first upgrade costs pieces but no gifts. With equipImp
// at 100, level 2 costs 100 + 3 * (4 + 100) = 412.
int Equipment::Price(int level) {
    if (level == 0) return 0;
    const int base = Int(S::itemsCost, "equipImp");
    return base + (level + 1) * (level * level + base);
}

// Both parts are given as amounts of change: Upgrade adds value1 but subtracts value2, so a
// positive value2 means the second value goes down. It reads the current level and values, so it
// must be called before an upgrade is written.
Equipment::Growth Equipment::NextGrowth(int detail) {
    if (!Known(detail)) return {};
    const int level = Level(detail);
    const std::string key = Key(detail);
    if (level == MaxLevel() - 1) {
        // The last upgrade lands exactly on the final values.
        const auto [final1, final2] = SplitComma(Saving::getData(S::equipFinalVal, key));
        // The remaining distance to the final values: from "7.5,3" to "9,2" the growth is 1.5 and
        // 1. This absorbs what rounding in the earlier steps has left over.
        Growth g{Float(final1) - Float(Value1(detail)), 0};
        if (IsTriggered(detail)) g.value2 = Float(Value2(detail)) - Float(final2);
        // Passed through the text format in which Upgrade stores values, so the growth is rounded
        // the same way.
        return {Float(NumberFormat::GetUpgradeValue(g.value1)),
                Float(NumberFormat::GetUpgradeValue(g.value2))};
    }
    const float mul = Float(Saving::getData(S::staticValues, "equipMul"));
    const auto [budget1, budget2] = SplitComma(Saving::getData(S::equipNewVal, key));
    Growth g{core::EquipSeries::Step(Float(budget1), mul, level), 0};
    if (IsTriggered(detail)) g.value2 = core::EquipSeries::Step(Float(budget2), mul, level);
    return g;
}

// The order decides which reason the player sees: missing pieces come before missing gifts.
EquipRefusal Equipment::CheckUpgrade(int detail) {
    if (!Known(detail)) return EquipRefusal::unknownDetail;
    const int level = Level(detail);
    if (level >= MaxLevel()) return EquipRefusal::maxLevel;
    if (Pieces(detail) < PiecesNeeded(level)) return EquipRefusal::notEnoughPieces;
    // Compares the reloaded balance directly instead of calling VerifyGifts, which would open the
    // not-enough screen for a mere question.
    CoinsManager::updateGifts();
    if (CoinsManager::gifts < Price(level)) return EquipRefusal::notEnoughGifts;
    return EquipRefusal::none;
}

EquipRefusal Equipment::Upgrade(int detail) {
    if (const EquipRefusal r = CheckUpgrade(detail); r != EquipRefusal::none) return r;
    const int level = Level(detail);
    const std::string key = Key(detail);
    const Growth g = NextGrowth(detail);
    std::string value = NumberFormat::GetUpgradeValue(Float(Value1(detail)) + g.value1);
    if (IsTriggered(detail))
        value += "," + NumberFormat::GetUpgradeValue(Float(Value2(detail)) - g.value2);
    // Payment is the last step that can refuse, and the new value is already worked out by then. A
    // refusal therefore leaves pieces, values and level untouched.
    if (!CoinsManager::DeductGifts(Price(level))) return EquipRefusal::notEnoughGifts;
    Saving::setData(P::equipDetails, key, std::to_string(Pieces(detail) - PiecesNeeded(level)));
    Saving::setData(P::equipValues, key, value);
    Saving::setData(P::equipLvls, key, std::to_string(level + 1));
    engine::core::log::Info("Equipment: detail {} upgraded to level {} ({})", detail, level + 1,
                            value);
    return EquipRefusal::none;
}

// One character per slot: 'l' is locked, 'n' is open and empty, a digit is the detail in it.
// "3nll" has detail 3 in slot 0, slot 1 free and two slots locked.
std::string Equipment::Slots() {
    return Saving::getData(P::player, "itemID");
}

EquipRefusal Equipment::CheckEquip(int slot, int detail) {
    const std::string slots = Slots();
    // The string's own length is checked too, so a short or empty record value is refused instead
    // of being indexed past its end.
    if (slot < 0 || slot >= kSlots || slot >= static_cast<int>(slots.size()))
        return EquipRefusal::unknownSlot;
    if (slots[slot] == 'l') return EquipRefusal::lockedSlot;
    // Emptying an open slot is allowed before the detail checks, which kNone would not pass.
    if (detail == kNone) return EquipRefusal::none;
    if (!Known(detail)) return EquipRefusal::unknownDetail;
    // Compares two yes-or-no answers: a triggered detail fits slot 0 alone, and the others fit any
    // slot but 0.
    if (IsTriggered(detail) != (slot == 0)) return EquipRefusal::wrongSlot;
    if (IsLocked(detail)) return EquipRefusal::lockedDetail;
    const char digit = static_cast<char>('0' + detail);
    // The target slot is left out of the search, so equipping a detail where it already sits is
    // accepted.
    for (int s = 0; s < static_cast<int>(slots.size()); ++s)
        if (s != slot && slots[s] == digit) return EquipRefusal::alreadyEquipped;
    return EquipRefusal::none;
}

EquipRefusal Equipment::Equip(int slot, int detail) {
    if (const EquipRefusal r = CheckEquip(slot, detail); r != EquipRefusal::none) return r;
    std::string slots = Slots();
    slots[slot] = detail == kNone ? 'n' : static_cast<char>('0' + detail);
    Saving::setData(P::player, "itemID", slots);
    return EquipRefusal::none;
}

// Only slots marked 'l' are changed, so filled slots are kept and a repeated call opens nothing
// twice. The record is written once, after all slots are looked at, and only if one opened.
bool Equipment::OpenSlots() {
    std::string slots = Slots();
    const int stars = intParse::ParseFast(Saving::getData(P::player, "stars"));
    bool opened = false;
    for (int s = 0; s < kSlots && s < static_cast<int>(slots.size()); ++s)
        if (slots[s] == 'l' && Int(S::equippedUnlock, std::to_string(s)) <= stars) {
            slots[s] = 'n';
            opened = true;
        }
    if (opened) Saving::setData(P::player, "itemID", slots);
    return opened;
}

int Equipment::UnlockCandidate() {
    const std::string lvl = Saving::getData("lvl");
    if (lvl == "n") {
        const int dist = intParse::ParseFast(Saving::getData(P::playerStat, "dist"));
        // Takes the first bound above the distance, so the table must stay in rising order. A
        // distance of 999 gives detail 0, exactly 2500 gives detail 2, and 35000 or more gives
        // none.
        for (const auto& [below, detail] : kByDistance)
            if (dist < below) return detail;
        return kNone;
    }
    if (lvl.size() < 4) return kNone;
    // The third and fourth characters are the index into kByLevel: "0107" gives 7, which is detail
    // 1. The length check above guarantees both characters.
    const int index = intParse::ParseFast(lvl.substr(2, 2));
    return index >= 0 && index < static_cast<int>(kByLevel.size()) ? kByLevel[index] : kNone;
}

// Gives exactly the pieces that the first upgrade needs, and as that upgrade costs no gifts it can
// follow at once. A detail that is already unlocked gets nothing, so replaying a level does not
// pay again.
int Equipment::UnlockByProgress() {
    const int detail = UnlockCandidate();
    if (detail == kNone || !IsLocked(detail)) return kNone;
    Saving::setData(P::equipDetails, Key(detail), std::to_string(PiecesNeeded(0)));
    return detail;
}

// The first pieces also unlock a locked detail, because IsLocked goes by the count. The amount is
// added unchecked, so a negative one would lower it.
void Equipment::AddPieces(int detail, int pieces) {
    if (!Known(detail)) return;
    Saving::setData(P::equipDetails, Key(detail), std::to_string(Pieces(detail) + pieces));
}

// The ranges in these texts are written by hand; they have to follow if the number of details or
// slots changes.
const char* Equipment::Explain(EquipRefusal r) {
    switch (r) {
        case EquipRefusal::none:
            return "done";
        case EquipRefusal::unknownDetail:
            return "details are 0 to 9";
        case EquipRefusal::unknownSlot:
            return "slots are 0 to 3";
        case EquipRefusal::wrongSlot:
            return "details 0 to 4 go into slot 0, details 5 to 9 into slots 1 to 3";
        case EquipRefusal::lockedSlot:
            return "the slot is locked: it opens with more stars";
        case EquipRefusal::lockedDetail:
            return "the detail is locked: it has no pieces and level 0";
        case EquipRefusal::alreadyEquipped:
            return "the detail is already in another slot";
        case EquipRefusal::maxLevel:
            return "the detail is at the highest level";
        case EquipRefusal::notEnoughPieces:
            return "not enough pieces for the next level";
        case EquipRefusal::notEnoughGifts:
            return "not enough gifts for the upgrade";
    }
    return "refused";
}

}  // namespace game::economy
