#pragma once
// TravelMap: the rules of the travel map over the player record, apart from its screens. The
// map holds 100 levels on 14 pages; `lvlStat`.`data` keeps one digit per map index (0 not open,
// 1 open without a star, 2 to 4 won with 1 to 3 stars). A page's first level opens by itself
// once the star total reaches the page's threshold (balance `pageUnlock`); every other level
// goes on sale once the level before it has a star, and opens when its ticket is paid in gifts.
// A damaged digit reads as 0 (logged) and is never written over except at the level that
// opens. Nothing here saves the record; the screens save after a purchase.
#include <array>
#include <string>
#include <string_view>

namespace game::lobby {

struct TravelMap {
    static constexpr int kLevels = 100;
    static constexpr int kPages = 14;
    // The map index of each page's first level.
    static constexpr std::array<int, kPages> PageLevels = {0,  5,  10, 15, 20, 26, 32,
                                                           40, 48, 56, 64, 72, 80, 90};

    static int Digit(int index);  // 0 outside the map or for a damaged digit
    static int Stars(int index);  // digit - 1, 0 when not won
    static int PageOf(int index);
    static bool IsPageFirst(int index);
    static int PageThreshold(int page);  // stars needed, balance `pageUnlock` "00".."13"
    static int StarsTotal();             // `player`.`stars`

    // True when the level may be put on sale: never a page's first level, otherwise exactly
    // when the level before it has at least one star.
    static bool IsUnlocked(int index);
    enum class LevelState { locked, forSale, open };
    static LevelState State(int index);
    static int TicketPrice(int index);  // index x `itemsCost`.`lvlCost`; 0 for index 0

    // Each time a page is shown: below its threshold the page stays blocked; at or above it the
    // page's first level opens (digit 1) if it was not open yet.
    struct PageLock {
        bool blocked = false;
        int stars = 0, threshold = 0;
        bool openedFirst = false;  // the first level opened just now
    };
    static PageLock OpenPage(int page);
    // "Locked: <color=red>13<color=yellow>/14<sprite=0>" with the localized "Locked".
    static std::string LockedText(int page, const std::string& lockedWord);

    // A level for sale opens for its price in gifts. Refused, nothing changes: a level not for
    // sale, or too few gifts (then `shortfall` holds the gifts missing and the not-enough-gifts
    // screen is open).
    struct Ticket {
        bool bought = false;
        int price = 0, shortfall = 0;
    };
    static Ticket BuyTicket(int index);

    // A level button pressed with its six-character code (scene number, map index, game type,
    // part). Writes in-game `lvl` (the code without the type) and, for a level that may be
    // chosen, `gameData` (the type, difficulty 0). A code that is not six digits changes nothing.
    enum class Choice { invalid, locked, ticket, card };
    struct Chosen {
        Choice choice = Choice::invalid;
        int scene = 0, index = 0;
    };
    static Chosen ChooseLevel(std::string_view code);

    // Winning difficulty d (1 to 3) gives d stars; the card writes it as the second `gameData`
    // character. Other values are refused.
    static bool ChooseDifficulty(int difficulty);
};

}  // namespace game::lobby
