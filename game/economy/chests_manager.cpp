/*
 * Holds each readable chest twice, as text in the record and as a decoded entry in chestsData;
 * AddChest and RemoveChest change both together. PrepareChestData has to run first, because the
 * timer methods and RemoveChest look a chest up in chestsData alone. ChestAvailable and
 * AvailableChestID ask the record instead, so a slot with unreadable text still counts as taken. A
 * stored chest goes from waiting (start 0) to unlocking in SetTimer and to finished in
 * FinishTimer, and both write the new state back through Rewrite.
 */
#include "game/economy/chests_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/core/int_parse.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace game::economy {

using core::Saving;
using P = Saving::Player;

namespace {
engine::core::OnReset g_reset([] { ChestsManager::chestsData.clear(); });

std::string SlotKey(int id) {
    return fmt::format("{:02}", id);
}

bool IsSlot(int id) {
    return id >= 0 && id < ChestsManager::kSlots;
}

// Accepts the text only if the whole of it is one number that fits T: "12x", an empty field and an
// overflowing value all fail. A minus sign passes for signed types, so ParseChest checks the
// ranges itself.
template <typename T>
bool Number(std::string_view text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "id+startTime+type+ad+finished", as AddChest writes it; nothing when it does not read so.
std::optional<ChestsManager::ChestData> ParseChest(int slot, std::string_view text) {
    std::vector<std::string_view> fields;
    // Empty fields are kept, so a stray plus is noticed: "1+0+2+0+0" gives five fields, while
    // "1+0+2+0+0+" gives six and is refused by the count below.
    for (size_t at = 0;;) {
        const size_t plus = text.find('+', at);
        fields.push_back(text.substr(at, plus == text.npos ? text.npos : plus - at));
        if (plus == text.npos) break;
        at = plus + 1;
    }
    ChestsManager::ChestData c;
    int type = 0, ad = 0, done = 0;
    if (fields.size() != 5 || !Number(fields[0], c.id) || !Number(fields[1], c.startTime) ||
        !Number(fields[2], type) || !Number(fields[3], ad) || !Number(fields[4], done) ||
        c.id != slot || c.startTime < 0 || type < 0 || type > 4 || ad > 1 || done > 1 || ad < 0 ||
        done < 0)
        return std::nullopt;
    c.type = static_cast<ChestsManager::chestType>(type);
    c.adAvailable = ad == 1;
    c.timeFinished = done == 1;
    return c;
}

// Null when the slot is empty, unreadable or not yet loaded. The pointer leads into chestsData, so
// it is only good until a chest is added or erased there.
ChestsManager::ChestData* Find(int id) {
    auto& list = ChestsManager::chestsData;
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& c) { return c.id == id; });
    return it == list.end() ? nullptr : &*it;
}

// Rewrites the slot's record value from the chest (RemoveChest then AddChest).
void Rewrite(const ChestsManager::ChestData& chest) {
    // The argument is usually an element of chestsData, which RemoveChest erases; without the copy
    // AddChest would read an entry that is gone or replaced by its neighbour.
    const ChestsManager::ChestData copy = chest;
    ChestsManager::RemoveChest(copy.id);
    ChestsManager::AddChest(copy);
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

// Relies on the kinds being numbered 0 to 4 without gaps. A new kind needs this bound, the type
// range in ParseChest and the switch in Name extended together. The match is exact, including
// case.
std::optional<ChestsManager::chestType> ChestsManager::ParseType(std::string_view name) {
    for (int i = 0; i <= 4; ++i)
        if (name == Name(static_cast<chestType>(i))) return static_cast<chestType>(i);
    return std::nullopt;
}

// The setting's key joins "ch" and the name, as in "chrare". A negative setting counts as 0, which
// also keeps the bounds of the clamp in TimeLeft in order.
int64_t ChestsManager::Duration(chestType type) {
    if (type == chestType::task) return 0;
    return std::max(0, core::intParse::ParseFast(Saving::getData(Saving::Static::staticValues,
                                                                 std::string("ch") + Name(type))));
}

int64_t ChestsManager::TimeLeft(const ChestData& c, int64_t now) {
    if (c.timeFinished) return 0;
    // Tested before the clock, so a waiting chest shows its full time even when unsynced.
    if (c.startTime == 0) return Duration(c.type);
    if (now == 0) return -1;
    // With start 1000 and duration 300, now 1100 gives 200 and now 1400 gives 0. A clock behind
    // the start, say 900, would give 400 and is held at 300.
    return std::clamp<int64_t>(c.startTime + Duration(c.type) - now, 0, Duration(c.type));
}

void ChestsManager::PrepareChestData() {
    chestsData.clear();
    for (int id = 0; id < kSlots; ++id) {
        if (!Saving::hasData(P::chests, SlotKey(id))) continue;
        const std::string value = Saving::getData(P::chests, SlotKey(id));
        // An empty slot is skipped before parsing; otherwise it would be logged as damaged.
        if (value == "n") continue;
        if (auto chest = ParseChest(id, value))
            chestsData.push_back(*chest);
        else
            engine::core::log::Error("Record chests.{} holds '{}', not a chest: the slot is kept",
                                     SlotKey(id), value);
    }
}

bool ChestsManager::ChestAvailable(int id) {
    return IsSlot(id) && Saving::hasData(P::chests, SlotKey(id)) &&
           Saving::getData(P::chests, SlotKey(id)) != "n";
}

std::optional<ChestsManager::ChestData> ChestsManager::GetChest(int id) {
    // The showcase ids 4 to 7 lie outside the slot range 0 to 2, so they cannot hide a stored
    // chest.
    for (const ChestData& show : {chestShowRare, chestShowEpic, chestShowTask, chestShowCommon})
        if (show.id == id) return show;
    if (const ChestData* c = Find(id)) return *c;
    return std::nullopt;
}

int ChestsManager::AvailableChestID() {
    for (int id = 0; id < kSlots; ++id) {
        // A missing key ends the search at once, even if a later slot is empty: a chest is only
        // put where the record already has a slot.
        if (!Saving::hasData(P::chests, SlotKey(id))) return kNoSlot;
        if (Saving::getData(P::chests, SlotKey(id)) == "n") return id;
    }
    return kNoSlot;
}

void ChestsManager::AddChest(const ChestData& c) {
    if (!IsSlot(c.id)) return;
    // Dropping the old entry first keeps at most one chest per slot in chestsData. Whether the
    // slot was free is not checked here; AddNewChest does that through AvailableChestID.
    std::erase_if(chestsData, [&c](const ChestData& held) { return held.id == c.id; });
    chestsData.push_back(c);
    Saving::setData(P::chests, SlotKey(c.id),
                    fmt::format("{}+{}+{}+{}+{}", c.id, c.startTime, static_cast<int>(c.type),
                                c.adAvailable ? 1 : 0, c.timeFinished ? 1 : 0));
}

void ChestsManager::RemoveChest(int id) {
    // A damaged slot has no entry in chestsData, so this return also keeps its text from being
    // replaced by "n".
    if (!Find(id)) return;
    std::erase_if(chestsData, [id](const ChestData& c) { return c.id == id; });
    Saving::setData(P::chests, SlotKey(id), "n");
}

// A start of 0 marks a waiting chest, so a second call cannot restart a running timer. The other
// slots are not looked at: whether several may unlock at once is up to the caller.
bool ChestsManager::SetTimer(int id, int64_t now) {
    ChestData* c = Find(id);
    if (now <= 0 || !c || c->startTime != 0 || c->timeFinished) return false;
    c->startTime = now;
    Rewrite(*c);
    engine::core::log::Info("Chest {}: unlocking, {} s", id, Duration(c->type));
    Saving::saveData(false);
    return true;
}

// The result reports finishing only: moving a future start back also returns false, although the
// record value has changed. With start 1000 and duration 300, now 1299 is too early and 1300
// finishes the chest.
bool ChestsManager::FinishTimer(int id, int64_t now) {
    ChestData* c = Find(id);
    if (now <= 0 || !c || c->timeFinished || c->startTime == 0) return false;
    if (c->startTime > now) {
        // Started "in the future": the record came from a clock that ran ahead. Unlocking
        // starts again from now, so the wait is never longer than the kind's time.
        engine::core::log::Warn(
            "Chest slot {} started at {}, after the trusted time {}: its "
            "unlocking starts again from now",
            id, c->startTime, now);
        c->startTime = now;
        Rewrite(*c);
        return false;
    }
    if (now < c->startTime + Duration(c->type)) return false;
    c->timeFinished = true;
    Rewrite(*c);
    return true;
}

void ChestsManager::FinishTimers(int64_t now) {
    // Goes by slot number rather than through chestsData, since Rewrite erases and appends entries
    // there and would upset an iteration over it.
    for (int id = 0; id < kSlots; ++id) FinishTimer(id, now);
}

bool ChestsManager::AddNewChest(chestType* added) {
    using engine::core::Random;
    ChestData chest;
    chest.id = AvailableChestID();
    if (chest.id == kNoSlot) return false;
    // The second draw is made only when the first misses, so rare comes to about 27 in 100 and
    // common to 63. An epic takes one number from the random source and the others two, which
    // matters when a seed has to repeat.
    if (Random::Range(0, 100) < 10)
        chest.type = chestType::epic;
    else
        chest.type = Random::Range(0, 100) < 30 ? chestType::rare : chestType::common;
    chest.adAvailable = chest.type != chestType::epic;
    const int bonus = core::intParse::ParseFast(Saving::getData(P::chests, "bonus"));
    // Reached only once a free slot was found, so full slots do not use up a ready chest. A
    // negative count is treated as 0 and stored as 1.
    if (bonus < 2) {
        Saving::setData(P::chests, "bonus", std::to_string(std::max(0, bonus) + 1));
        // Any start other than 0 makes the chest count as started; 1 is a marker, not a real time.
        chest.startTime = 1;
        chest.timeFinished = true;
    }
    AddChest(chest);
    engine::core::log::Info("Chest: a {} chest in slot {}", Name(chest.type), chest.id);
    if (added) *added = chest.type;
    return true;
}

}  // namespace game::economy
