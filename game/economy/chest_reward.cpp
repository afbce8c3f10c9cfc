/*
 * Opens chests: Draw rolls the amounts from the balance row, and Open hands them out through
 * GiveShare, GiveSkin and CoinsManager. The choice of details and skins rests on static tables
 * that Prepare fills from the equipment and the player record, so it must run before the first
 * Draw. A true entry in detailsID means the detail cannot be drawn now, either because it is
 * locked or at top level, or because it was already drawn in the current round. Each gift updates
 * these tables, so later gifts see it.
 */
#include "game/economy/chest_reward.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/economy/equipment.h"

#include <fmt/format.h>

#include <algorithm>

namespace game::economy {

using core::Saving;
using engine::core::Random;
using P = Saving::Player;

namespace {
engine::core::OnReset g_reset([] {
    ChestReward::detailsID = {};
    ChestReward::availableDetailsCount = 0;
    ChestReward::isDetailsFull = false;
    ChestReward::skins = {};
    ChestReward::lockedSkin = {};
    ChestReward::isSkinFull = {};
});

// This array and the two below share one index, which is also skinData's type: 0 for sledges, 1
// for animals.
constexpr int kModels[2] = {12, 7};
constexpr P kSkinSection[2] = {P::sledgeStat, P::animStat};
constexpr const char* kNewColourKey[2] = {"newSled", "newAnml"};

struct Group {
    int base = 0, extra = 0, chance = 0;
};

// "base,extra,chance"; a missing number reads as 0, so a damaged row pays less, never more.
Group ParseGroup(std::string_view text) {
    Group g;
    int* fields[] = {&g.base, &g.extra, &g.chance};
    size_t at = 0;
    for (int* f : fields) {
        const size_t comma = text.find(',', at);
        // "100,50,30" gives base 100, extra 50 and chance 30; "100" alone leaves extra and chance
        // at 0.
        const std::string_view part = text.substr(at, comma == text.npos ? text.npos : comma - at);
        *f = part.empty() ? 0 : std::max(0, core::intParse::ParseFast(part));
        if (comma == text.npos) break;
        at = comma + 1;
    }
    return g;
}

// A chance below 100 succeeds when a draw from 0-99 is at most it: (chance + 1) %.
int DrawGroup(const Group& g) {
    if (g.chance < 100 && Random::Range(0, 100) > g.chance) return 0;
    // The upper bound of Range is excluded, hence the + 1: base 100 with extra 50 pays 100 to 150.
    return g.base + Random::Range(0, g.extra + 1);
}

std::string ModelKey(int model) {
    // Two digits, as the record's keys are written: model 3 is "03".
    return fmt::format("{:02}", model);
}
}  // namespace

void ChestReward::Prepare() {
    UpdateAllDetails();
    SyncAllSkins();
}

void ChestReward::UpdateAllDetails() {
    availableDetailsCount = 0;
    for (int id = 0; id < Equipment::kDetails; ++id) UpdateDetailsID(id);
}

void ChestReward::UpdateDetailsID(int id) {
    if (id < 0 || id >= Equipment::kDetails) return;
    // This only ever adds to the count, so the count has to be zeroed first, as UpdateAllDetails
    // does.
    detailsID[id] = Equipment::IsLocked(id) || Equipment::Level(id) >= Equipment::MaxLevel();
    if (!detailsID[id]) ++availableDetailsCount;
}

void ChestReward::UpdateDetailsID_upgrade(int id) {
    if (id < 0 || id >= Equipment::kDetails || Equipment::Level(id) < Equipment::MaxLevel()) return;
    detailsID[id] = true;
    // Subtracts without looking at the old flag, which a draw may have set already. Call it once
    // per detail, when it reaches the top level; a second call would count it twice.
    --availableDetailsCount;
}

// The counterpart for a detail just unlocked: it joins the current round at once. Call it once per
// unlock, since it adds to the count each time.
void ChestReward::UpdateDetailsID_unlock(int id) {
    if (id < 0 || id >= Equipment::kDetails) return;
    detailsID[id] = false;
    ++availableDetailsCount;
}

// Draws without repeats: a drawn detail stays flagged until no entry is free, and then the flags
// are rebuilt from the equipment for a new round. Draws leave availableDetailsCount alone, so it
// counts the details that can receive pieces, not those left in the round.
int ChestReward::GetAvailableDetailsID() {
    if (availableDetailsCount <= 0) return kNoDetail;
    isDetailsFull = std::all_of(detailsID.begin(), detailsID.end(), [](bool b) { return b; });
    if (isDetailsFull) {
        UpdateAllDetails();
        if (availableDetailsCount <= 0) return kNoDetail;
    }
    int id = Random::Range(0, 10);
    if (detailsID[id]) {
        // Walks up or down at random from a taken entry. The + 10 keeps the index from going
        // negative: from 0 downwards, (0 - 1 + 10) % 10 is 9. The loop ends because the check
        // above left at least one entry free.
        const int step = Random::Range(0, 2) == 0 ? 1 : -1;
        while (detailsID[id]) id = (id + step + 10) % 10;
    }
    detailsID[id] = true;
    return id;
}

void ChestReward::SyncAllSkins() {
    for (int kind = 0; kind < 2; ++kind) {
        skins[kind].clear();
        // Each model's text has one character per colour, '0' for one not owned yet.
        for (int m = 0; m < kModels[kind]; ++m)
            skins[kind].push_back(Saving::getData(kSkinSection[kind], ModelKey(m)));
        UpdateSkin(kind);
    }
}

void ChestReward::UpdateSkin(int kind) {
    const auto& models = skins[kind];
    isSkinFull[kind] = std::none_of(models.begin(), models.end(), [](const std::string& s) {
        return s.find('0') != std::string::npos;
    });
    // The last model a draw may start from is the first one with no colour owned, so new models
    // open in order: with "11", "10", "000", "000" it is 2. When no model is wholly locked, it is
    // the last one.
    lockedSkin[kind] = std::max(0, static_cast<int>(models.size()) - 1);
    for (int m = 0; m < static_cast<int>(models.size()); ++m)
        if (!models[m].empty() && models[m].find_first_not_of('0') == std::string::npos) {
            lockedSkin[kind] = m;
            break;
        }
}

skinData ChestReward::GetAvailableSkinID() {
    int kind = Random::Range(0, 2);
    // A complete kind passes its turn to the other; when both are complete the default skinData is
    // returned, whose type 2 GiveSkin and Log take as no skin.
    if (isSkinFull[kind]) kind = 1 - kind;
    if (isSkinFull[kind] || skins[kind].empty()) return {};
    auto& models = skins[kind];
    int model = Random::Range(0, lockedSkin[kind] + 1);
    // Skips complete models, wrapping at the end. It stops because a kind that is not full has a
    // '0' somewhere.
    while (models[model].find('0') == std::string::npos)
        model = (model + 1) % static_cast<int>(models.size());
    const int colour = static_cast<int>(models[model].find('0'));
    // Marked in the table at once so that the next draw cannot pick the same colour; WriteSkin
    // puts it in the player record.
    models[model][colour] = '1';
    UpdateSkin(kind);
    return {model, colour, kind};
}

std::vector<int> ChestReward::SplitPieces(int total) {
    if (total < 60) return {total};
    // m is the excluded bound of the draw, so there are never more shares than available details:
    // with 1 detail n is 1, with 2 it is at most 2, with 3 or more at most 3.
    const int m = availableDetailsCount <= 2 ? availableDetailsCount + 1 : 4;
    const int n = Random::Range(1, m);
    if (n <= 1) return {total};
    if (n == 2) {
        // Leaves at least 11 for the second share: a total of 60 splits from 3 + 57 to 49 + 11.
        const int a = Random::Range(3, total - 11 + 1);
        return {a, total - a};
    }
    const int a = Random::Range(3, total / 2 - 1 + 1);
    const int b = (total - a) / 2;
    // The last share takes the rounding, so the sum stays exact: 100 with a = 41 gives 41, 29 and
    // 30.
    return {a, b, total - a - b};
}

namespace {
void WriteSkin(const skinData& skin) {
    const P section = kSkinSection[skin.type];
    std::string colours = Saving::getData(section, ModelKey(skin.id1));
    // A colour outside the stored text, or a model the record lacks, changes nothing, not even the
    // new-colour counter.
    if (skin.id2 >= static_cast<int>(colours.size())) return;
    colours[skin.id2] = '1';
    Saving::setData(section, ModelKey(skin.id1), colours);
    const char* key = kNewColourKey[skin.type];
    Saving::setData(
        P::info, key,
        std::to_string(std::max(0, core::intParse::ParseFast(Saving::getData(P::info, key))) + 1));
}
}  // namespace

// Only rolls; nothing is given yet. The row holds up to four groups joined by '+', in the order
// gifts, gems, pieces, skin. A missing group stays all zeros and so pays 0.
ChestDraw ChestReward::Draw(ChestsManager::chestType kind) {
    const std::string row =
        Saving::getData(Saving::Static::chestsReward, ChestsManager::Name(kind));
    Group groups[4];
    size_t at = 0;
    for (Group& g : groups) {
        const size_t plus = row.find('+', at);
        g = ParseGroup(row.substr(at, plus == row.npos ? row.npos : plus - at));
        if (plus == std::string::npos) break;
        at = plus + 1;
    }
    ChestDraw d;
    d.kind = kind;
    d.gifts = DrawGroup(groups[0]);
    d.gems = DrawGroup(groups[1]);
    d.pieces = DrawGroup(groups[2]);
    d.skin = DrawGroup(groups[3]);
    // With no detail to receive them the pieces get no shares, and Open then gives none.
    if (d.pieces > 0 && availableDetailsCount > 0) d.shares = SplitPieces(d.pieces);
    return d;
}

int ChestReward::GiveShare(int share, std::vector<std::pair<int, int>>& given) {
    auto taken = [&given](int id) {
        return std::any_of(given.begin(), given.end(),
                           [id](const auto& g) { return g.first == id; });
    };
    // A round can run out in the middle of a chest. If the first share takes the last free detail,
    // the second starts a new round and may draw that same detail again; drawing anew keeps the
    // shares on different details.
    int id = GetAvailableDetailsID();
    // Bounded: the split never asks for more details than can be given, so this only guards
    // against a draw that keeps landing on the same few.
    for (int tries = 0; tries < 1000 && id != kNoDetail && taken(id); ++tries)
        id = GetAvailableDetailsID();
    if (id == kNoDetail) return id;
    auto same =
        std::find_if(given.begin(), given.end(), [id](const auto& g) { return g.first == id; });
    // Should the tries run out on a detail already given, its entry grows instead, so the list
    // holds each detail once.
    if (same != given.end())
        same->second += share;
    else
        given.emplace_back(id, share);
    Equipment::AddPieces(id, share);
    return id;
}

skinData ChestReward::GiveSkin() {
    const skinData skin = GetAvailableSkinID();
    if (skin.type != 2) WriteSkin(skin);
    return skin;
}

ChestPayout ChestReward::Open(ChestsManager::chestType kind) {
    const ChestDraw d = Draw(kind);
    ChestPayout out;
    out.gifts = d.gifts;
    out.gems = d.gems;
    for (int share : d.shares)
        if (GiveShare(share, out.details) == kNoDetail) break;
    // Summed from what was really given, which is less than the drawn pieces when the loop above
    // stopped early.
    for (const auto& [detail, pieces] : out.details) out.pieces += pieces;
    if (d.skin > 0) out.skin = GiveSkin();
    CoinsManager::AddGifts(out.gifts);
    if (out.gems > 0) CoinsManager::AddGems(out.gems);
    Log(kind, out);
    return out;
}

void ChestReward::Log(ChestsManager::chestType kind, const ChestPayout& out) {
    engine::core::log::Info(
        "Chest {} opened: {} gifts, {} gems, {} pieces over {} details{}",
        ChestsManager::Name(kind), out.gifts, out.gems, out.pieces, out.details.size(),
        out.skin.type == 2 ? std::string()
                           : fmt::format(", colour {} of {} {}", out.skin.id2,
                                         out.skin.type == 0 ? "sledge" : "animal", out.skin.id1));
}

}  // namespace game::economy
