/*
 * Decides which levels of the map are closed, for sale or open, and records the changes through
 * Saving. Reads go through Digit, which turns missing or damaged entries into "not open"; Stars,
 * IsUnlocked and State build on it. Levels open in two ways, OpenPage for a page's first level and
 * BuyTicket for the others, and both end in WriteOpen. ChooseLevel and then ChooseDifficulty fill
 * in `gameData`, in that order, because choosing a level puts the difficulty back to 0.
 */
#include "game/lobby/travel_map.h"

#include "engine/core/log.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"

#include <algorithm>
#include <cstdio>

namespace game::lobby {

using core::Saving;
using economy::CoinsManager;
using P = Saving::Player;

namespace {

bool OnMap(int index) {
    return index >= 0 && index < TravelMap::kLevels;
}

std::string TwoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// An empty text passes too, so the caller checks the length as well.
bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Opens the level: digit 1 at its place, the rest of the text as it was (a short text is
// filled up with closed levels first).
void WriteOpen(int index) {
    std::string data = Saving::getData(P::lvlStat, "data");
    // Without the filling, the write below could land past the end of a short record. The index
    // itself must already be on the map.
    if (data.size() < static_cast<size_t>(TravelMap::kLevels)) data.resize(TravelMap::kLevels, '0');
    data[index] = '1';
    Saving::setData(P::lvlStat, "data", data);
}

}  // namespace

int TravelMap::Digit(int index) {
    if (!OnMap(index)) return 0;
    const std::string data = Saving::getData(P::lvlStat, "data");
    if (index >= static_cast<int>(data.size())) return 0;
    const char c = data[index];
    if (c < '0' || c > '4') {
        engine::core::log::Error("Record lvlStat.data holds '{}' at level {}: read as not open", c,
                                 index);
        return 0;
    }
    return c - '0';
}

int TravelMap::Stars(int index) {
    return std::max(0, Digit(index) - 1);
}

// The last page starting at or before the index wins: 31 is on page 5 (from 26), 32 on page 6. A
// negative index gives page 0.
int TravelMap::PageOf(int index) {
    int page = 0;
    for (int p = 0; p < kPages; ++p)
        if (PageLevels[p] <= index) page = p;
    return page;
}

bool TravelMap::IsPageFirst(int index) {
    return std::find(PageLevels.begin(), PageLevels.end(), index) != PageLevels.end();
}

int TravelMap::PageThreshold(int page) {
    if (page < 0 || page >= kPages) return 0;
    return core::intParse::ParseFast(Saving::getData(Saving::Static::pageUnlock, TwoDigits(page)));
}

int TravelMap::StarsTotal() {
    CoinsManager::updateStars();
    return CoinsManager::stars;
}

bool TravelMap::IsUnlocked(int index) {
    // Index 0 is a page's first level, so the look at index - 1 below stays on the map.
    if (!OnMap(index) || IsPageFirst(index)) return false;
    // Digit 1 means open but not yet won, hence more than 1.
    return Digit(index - 1) > 1;
}

TravelMap::LevelState TravelMap::State(int index) {
    if (Digit(index) >= 1) return LevelState::open;
    return IsUnlocked(index) ? LevelState::forSale : LevelState::locked;
}

int TravelMap::TicketPrice(int index) {
    if (index <= 0) return 0;
    return index * core::intParse::ParseFast(Saving::getData(Saving::Static::itemsCost, "lvlCost"));
}

TravelMap::PageLock TravelMap::OpenPage(int page) {
    PageLock lock;
    if (page < 0 || page >= kPages) return lock;
    lock.stars = StarsTotal();
    lock.threshold = PageThreshold(page);
    if (lock.stars < lock.threshold) {
        lock.blocked = true;
        return lock;
    }
    const int first = PageLevels[page];
    // Only a closed level is written: WriteOpen on a won one would turn its digit, say 4, back
    // into 1 and lose its stars.
    if (Digit(first) == 0) {
        WriteOpen(first);
        lock.openedFirst = true;
    }
    return lock;
}

std::string TravelMap::LockedText(int page, const std::string& lockedWord) {
    return lockedWord + ": <color=red>" + std::to_string(StarsTotal()) + "<color=yellow>/" +
           Saving::getData(Saving::Static::pageUnlock, TwoDigits(page)) + "<sprite=0>";
}

TravelMap::Ticket TravelMap::BuyTicket(int index) {
    Ticket ticket;
    if (State(index) != LevelState::forSale) {
        engine::core::log::Error("TravelMap: level {} is not for sale", index);
        return ticket;
    }
    ticket.price = TicketPrice(index);
    CoinsManager::updateGifts();
    // The gifts are taken before the level is written, so a refusal leaves the record as it was.
    // With a price of 12 and 5 gifts the shortfall is 7.
    if (!CoinsManager::DeductGifts(ticket.price)) {
        ticket.shortfall = std::max(0, ticket.price - CoinsManager::gifts);
        return ticket;
    }
    WriteOpen(index);
    ticket.bought = true;
    engine::core::log::Info("TravelMap: level {} opened for {} gifts", index, ticket.price);
    return ticket;
}

TravelMap::Chosen TravelMap::ChooseLevel(std::string_view code) {
    Chosen chosen;
    if (code.size() != 6 || !AllDigits(code)) {
        engine::core::log::Error("TravelMap: level code '{}' is not six digits", code);
        return chosen;
    }
    chosen.scene = core::intParse::ParseFast(code.substr(0, 2));
    chosen.index = core::intParse::ParseFast(code.substr(2, 2));
    // Code "031421" gives scene 3, index 14 and `lvl` "03141", then `gameData` "20". `lvl` is
    // written even if the level turns out to be locked.
    Saving::setData("lvl", std::string(code.substr(0, 4)) + code[5]);
    if (State(chosen.index) == LevelState::locked) {
        chosen.choice = Choice::locked;
        return chosen;
    }
    Saving::setData("gameData", std::string(1, code[4]) + "0");
    chosen.choice = Digit(chosen.index) >= 1 ? Choice::card : Choice::ticket;
    return chosen;
}

bool TravelMap::ChooseDifficulty(int difficulty) {
    if (difficulty < 1 || difficulty > 3) return false;
    std::string data = Saving::getData("gameData");
    if (data.empty()) data = "0";
    // Cuts or fills to exactly two characters, so that the second can be set: "2" or "20" becomes
    // "23" for difficulty 3.
    data.resize(2);
    data[1] = static_cast<char>('0' + difficulty);
    Saving::setData("gameData", data);
    return true;
}

}  // namespace game::lobby
