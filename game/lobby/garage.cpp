/*
 * Reads garage decisions out of the strings of the saved player record: what can be equipped,
 * upgraded, selected, bought and started. Garage keeps no state of its own, so each call looks at
 * the record again and sees what the last write left. The equipment half searches the slot string
 * and leaves the change itself to Equipment::Equip, which may still refuse. The skin half rests on
 * ColourOf, which every selection and purchase must pass before anything is written. A purchase
 * stores the bought colour before it selects it, because selecting reads the record afresh.
 */
#include "game/lobby/garage.h"

#include "engine/core/log.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/economy/equipment.h"

#include <algorithm>
#include <cstdio>

namespace game::lobby {

using core::Saving;
using economy::CoinsManager;
using economy::Equipment;
using economy::EquipRefusal;
using P = Saving::Player;

namespace {

// The record keys of one kind of skin.
struct KindKeys {
    // The section with one colour string per model, stored under the model's two-digit number; the
    // other fields are keys inside fixed sections.
    P stat;
    const char* model;     // `skin` key of the selected model
    const char* colours;   // `skin` key of each model's selected colour digit
    const char* owned;     // `playerStat` count of bought colours
    const char* unlocked;  // `info` count of unlocked colours not bought yet (a badge)
};

KindKeys Keys(Garage::Kind kind) {
    if (kind == Garage::Kind::sledge)
        return {P::sledgeStat, "sledgeID", "sledgeSkins", "sledCnt", "newSled"};
    return {P::animStat, "animalID", "animalSkins", "animlCnt", "newAnml"};
}

// Model 3 becomes "03", the form of the keys in the colour sections.
std::string TwoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Negative values read as 0, so counts and prices built on them cannot drop below zero.
int ReadInt(P section, const char* key) {
    return std::max(0, core::intParse::ParseFast(Saving::getData(section, key)));
}

// The limit is the length of the saved selection string, so a model that passes can also index
// that string. Select relies on this.
bool ValidModel(Garage::Kind kind, int model) {
    return model >= 0 && model < Garage::Models(kind);
}

}  // namespace

// --- equipment

Garage::EquipResult Garage::EquipItem(int detail) {
    EquipResult result;
    if (detail < 0 || detail >= Equipment::kDetails || Equipment::IsLocked(detail)) return result;
    const std::string slots = Equipment::Slots();
    // The code below reads slots[0] and searches up to kSlots, so a shorter string has to stop
    // here.
    if (slots.size() < static_cast<size_t>(Equipment::kSlots)) return result;
    // Only slot 0 takes a triggered detail. It is highlighted both when it is taken or locked and
    // when Equip refuses.
    if (Equipment::IsTriggered(detail)) {
        if (slots[0] == 'n' && Equipment::Equip(0, detail) == EquipRefusal::none)
            result.slot = 0;
        else
            result.highlighted[0] = true;
        return result;
    }
    const char digit = static_cast<char>('0' + detail);
    const auto from = slots.begin() + 1, to = slots.begin() + Equipment::kSlots;
    const auto open = std::find(from, to, 'n');
    // This comes before the search for a duplicate: with "0567" and detail 6 all three effect
    // slots light up, not just slot 2. With "05n7" and detail 7 the search below highlights slot 3
    // alone.
    if (open == to) {
        result.highlighted = {false, true, true, true};
        return result;
    }
    if (const auto at = std::find(from, to, digit); at != to) {
        result.highlighted[at - slots.begin()] = true;
        return result;
    }
    // With "05n7" and detail 8 the first 'n' is at index 2, so slot 2 is tried. If Equip refuses,
    // the slot stays -1 and nothing is highlighted.
    const int slot = static_cast<int>(open - slots.begin());
    if (Equipment::Equip(slot, detail) == EquipRefusal::none) result.slot = slot;
    return result;
}

bool Garage::IsAvailableToEquip(int detail) {
    const std::string slots = Equipment::Slots();
    if (slots.size() < static_cast<size_t>(Equipment::kSlots)) return false;
    if (Equipment::IsTriggered(detail)) return slots[0] == 'n';
    // Details below 5 belong to slot 0 and were answered above, so the rest of the method concerns
    // slots 1 to 3 only.
    if (detail < 5 || detail >= Equipment::kDetails) return false;
    const char digit = static_cast<char>('0' + detail);
    const auto from = slots.begin() + 1, to = slots.begin() + Equipment::kSlots;
    return std::find(from, to, 'n') != to && std::find(from, to, digit) == to;
}

// Any character but a digit gives -1, so empty and locked slots look alike to Unequip and
// CheckFullyEquipped. An index out of range gives -1 too.
int Garage::SlotDetail(int slot) {
    const std::string slots = Equipment::Slots();
    if (slot < 0 || slot >= static_cast<int>(slots.size()) || slot >= Equipment::kSlots) return -1;
    const char c = slots[slot];
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

bool Garage::Unequip(int slot) {
    if (SlotDetail(slot) < 0) return false;
    return Equipment::Equip(slot, Equipment::kNone) == EquipRefusal::none;
}

bool Garage::CheckFullyEquipped() {
    for (int s = 0; s < Equipment::kSlots; ++s)
        if (SlotDetail(s) < 0) return false;
    // Reading the mark first keeps the write and the log line to the first time. Emptying a slot
    // later does not clear it here.
    if (Saving::getData(P::playerStat, "fullEqp") != "1") {
        Saving::setData(P::playerStat, "fullEqp", "1");
        engine::core::log::Info("Garage: every slot holds a detail");
    }
    return true;
}

// The level is compared with the highest one before PiecesNeeded is called, so no price in pieces
// is asked for beyond the last upgrade.
bool Garage::IsReadyToUpgrade(int detail) {
    const int level = Equipment::Level(detail);
    return !Equipment::IsLocked(detail) && level < Equipment::MaxLevel() &&
           Equipment::Pieces(detail) >= Equipment::PiecesNeeded(level);
}

int Garage::ReadyToUpgrade() {
    int ready = 0;
    for (int d = 0; d < Equipment::kDetails; ++d) ready += IsReadyToUpgrade(d) ? 1 : 0;
    return ready;
}

// --- skins

int Garage::Models(Kind kind) {
    return static_cast<int>(Saving::getData(P::skin, Keys(kind).colours).size());
}

// An unknown model or a missing entry gives "", which makes Colours 0 and ColourOf locked without
// further checks in the callers.
std::string Garage::ColourString(Kind kind, int model) {
    if (!ValidModel(kind, model)) return "";
    const KindKeys keys = Keys(kind);
    if (!Saving::hasData(keys.stat, TwoDigits(model))) return "";
    return Saving::getData(keys.stat, TwoDigits(model));
}

int Garage::Colours(Kind kind, int model) {
    return static_cast<int>(ColourString(kind, model).size());
}

// With "2101" colour 0 is owned, 1 and 3 are buyable, and 2 is locked. An index past the end
// counts as locked.
Garage::Colour Garage::ColourOf(Kind kind, int model, int colour) {
    const std::string colours = ColourString(kind, model);
    if (colour < 0 || colour >= static_cast<int>(colours.size())) return Colour::locked;
    switch (colours[colour]) {
        case '0':
            return Colour::locked;
        case '1':
            return Colour::buyable;
        case '2':
            return Colour::owned;
        default:
            engine::core::log::Error("Record colour {} of model {} holds '{}': read as locked",
                                     colour, model, colours[colour]);
            return Colour::locked;
    }
}

// A model without a colour string counts as locked, since the loop has nothing to visit.
bool Garage::IsLockedModel(Kind kind, int model) {
    for (int c = 0; c < Colours(kind, model); ++c)
        if (ColourOf(kind, model, c) != Colour::locked) return false;
    return true;
}

bool Garage::HasOwnedColour(Kind kind, int model) {
    for (int c = 0; c < Colours(kind, model); ++c)
        if (ColourOf(kind, model, c) == Colour::owned) return true;
    return false;
}

int Garage::SelectedModel(Kind kind) {
    const int model = ReadInt(P::skin, Keys(kind).model);
    return ValidModel(kind, model) ? model : 0;
}

// With colours "0122" and saved digit 1, colour 1 is only buyable, so the first owned one, 2, is
// returned. If none is owned the saved digit comes back as it is, so the result alone does not
// prove ownership.
int Garage::SelectedColour(Kind kind, int model) {
    const std::string saved = Saving::getData(P::skin, Keys(kind).colours);
    int colour = 0;
    if (model >= 0 && model < static_cast<int>(saved.size()) && saved[model] >= '0' &&
        saved[model] <= '9')
        colour = saved[model] - '0';
    if (ColourOf(kind, model, colour) == Colour::owned) return colour;
    for (int c = 0; c < Colours(kind, model); ++c)
        if (ColourOf(kind, model, c) == Colour::owned) return c;
    return colour;
}

int Garage::NextModel(Kind kind, int model, bool forward) {
    const int models = Models(kind);
    if (models <= 0) return 0;
    // Adding the count before the second remainder handles the step below zero: with 7 models,
    // going back from 0 gives -1, then 6.
    return ((model + (forward ? 1 : -1)) % models + models) % models;
}

bool Garage::Select(Kind kind, int model, int colour) {
    if (ColourOf(kind, model, colour) != Colour::owned) return false;
    const KindKeys keys = Keys(kind);
    std::string saved = Saving::getData(P::skin, keys.colours);
    // The ownership test above has already proved that the model lies inside this string, so the
    // index needs no check of its own.
    saved[model] = static_cast<char>('0' + colour);
    Saving::setData(P::skin, keys.colours, saved);
    Saving::setData(P::skin, keys.model, std::to_string(model));
    return true;
}

// The price grows with each purchase: at a cost of 50 and 3 owned colours it is 150, and a count
// of 0 makes it 0.
int Garage::ColourPrice(Kind kind) {
    return ReadInt(P::playerStat, Keys(kind).owned) *
           core::intParse::ParseFast(Saving::getData(Saving::Static::itemsCost, "newColor"));
}

Garage::Purchase Garage::BuyColour(Kind kind, int model, int colour) {
    Purchase purchase;
    if (ColourOf(kind, model, colour) != Colour::buyable) {
        engine::core::log::Error("Garage: colour {} of model {} is not for sale", colour, model);
        return purchase;
    }
    purchase.price = ColourPrice(kind);
    CoinsManager::updateGifts();
    if (!CoinsManager::DeductGifts(purchase.price)) {
        // A price of 150 against 120 gifts leaves a shortfall of 30.
        purchase.shortfall = std::max(0, purchase.price - CoinsManager::gifts);
        return purchase;
    }
    const KindKeys keys = Keys(kind);
    std::string colours = ColourString(kind, model);
    colours[colour] = '2';
    // This must precede Select, which reads the string again and accepts only '2'; in the other
    // order the new colour would stay unselected.
    Saving::setData(keys.stat, TwoDigits(model), colours);
    Select(kind, model, colour);
    Saving::setData(P::playerStat, keys.owned,
                    std::to_string(ReadInt(P::playerStat, keys.owned) + 1));
    // The same counter feeds the skin badges of IconInfo, and it stops at 0.
    Saving::setData(P::info, keys.unlocked,
                    std::to_string(std::max(0, ReadInt(P::info, keys.unlocked) - 1)));
    // One sledge whose every colour is '2' is enough to set the mark: "2222222" does, "2222122"
    // does not.
    if (kind == Kind::sledge && colours.find_first_not_of('2') == std::string::npos)
        Saving::setData(P::playerStat, "designer", "1");
    purchase.bought = true;
    engine::core::log::Info("Garage: colour {} of model {} bought for {} gifts", colour, model,
                            purchase.price);
    return purchase;
}

// --- start

std::string Garage::RunScene() {
    const std::string lvl = Saving::getData("lvl");
    // With "n" the cup decides: cup "3" gives "lvl_endless_3". Otherwise only the first two
    // characters count and must be digits, so "0712" gives "lvl_07".
    if (lvl == "n") return "lvl_endless_" + Saving::getData("cup");
    if (lvl.size() < 2 || lvl[0] < '0' || lvl[0] > '9' || lvl[1] < '0' || lvl[1] > '9') {
        engine::core::log::Error("Garage: the chosen level '{}' names no scene", lvl);
        return "";
    }
    return "lvl_" + lvl.substr(0, 2);
}

void Garage::CountRunStart() {
    Saving::setData(P::info, "adsIndex", std::to_string(ReadInt(P::info, "adsIndex") + 1));
}

}  // namespace game::lobby
