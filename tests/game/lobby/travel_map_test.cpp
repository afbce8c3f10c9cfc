// The travel map's rules: page thresholds, which levels go on sale, tickets and level choice.
#include "game/lobby/travel_map.h"
#include "game/core/saving.h"
#include "tests/support/engine_test.h"

#include <string>

namespace {

using game::core::Saving;
using game::lobby::TravelMap;
using P = Saving::Player;
using State = TravelMap::LevelState;

// Checks TravelMap's rules directly against the saved player data. The map is one string with a
// digit for each level: 0 is closed, 1 is open without a star, and 2 to 4 are open with one to
// three stars. The helpers write that string and the star and gift counts straight into Saving, a
// test then calls TravelMap, and the checks read the outcome from its return value, from Saving or
// through TravelMap::Digit. SetUp prepares the save data before any helper touches it.
class TravelMapTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Saving::PrepareData();
    }
    // Digits for the first levels; the rest of the map stays closed.
    static void Levels(const std::string& first) {
        std::string data(TravelMap::kLevels, '0');
        // Replacing exactly first.size() characters keeps the string at kLevels: "22200" becomes
        // 22200 followed by 95 zeros. An empty argument closes the whole map.
        data.replace(0, first.size(), first);
        Saving::setData(P::lvlStat, "data", data);
    }
    // Rewrites one character of the stored string, so the index must lie inside it. The tests call
    // Levels first, which gives the string its full length.
    static void SetDigit(int index, char digit) {
        std::string data = Saving::getData(P::lvlStat, "data");
        data[index] = digit;
        Saving::setData(P::lvlStat, "data", data);
    }
    static void Stars(int stars) { Saving::setData(P::player, "stars", std::to_string(stars)); }
    static void Gifts(int gifts) { Saving::setData(P::player, "gifts", std::to_string(gifts)); }
    static std::string Data() { return Saving::getData(P::lvlStat, "data"); }
};

TEST_F(TravelMapTest, APageOpensAtItsThresholdAndNotOneStarBelow) {
    const int thresholds[] = {0, 5, 14, 22, 30, 40, 52, 65, 80, 98, 120, 145, 170, 200};
    for (int page = 0; page < TravelMap::kPages; ++page) {
        const int first = TravelMap::PageLevels[page];
        // Each page starts from a closed map, so a digit found set below was written by this
        // page's own OpenPage calls.
        Levels("");
        EXPECT_EQ(TravelMap::PageThreshold(page), thresholds[page]) << "page " << page;
        // Page 0 needs no stars, so there is no count one below its threshold to try.
        if (thresholds[page] > 0) {
            Stars(thresholds[page] - 1);
            const TravelMap::PageLock below = TravelMap::OpenPage(page);
            EXPECT_TRUE(below.blocked) << "page " << page;
            EXPECT_EQ(TravelMap::Digit(first), 0) << "page " << page << " opened below its stars";
        }
        Stars(thresholds[page]);
        const TravelMap::PageLock at = TravelMap::OpenPage(page);
        EXPECT_FALSE(at.blocked) << "page " << page;
        EXPECT_TRUE(at.openedFirst) << "page " << page;
        EXPECT_EQ(TravelMap::Digit(first), 1) << "page " << page;
        // The search starts one past the first level, whose own digit is now 1.
        EXPECT_EQ(Data().find_first_not_of('0', first + 1), std::string::npos)
            << "page " << page << " opened more than its first level";
    }
}

TEST_F(TravelMapTest, TheBlockNamesTheStarsAndTheThreshold) {
    Stars(13);
    EXPECT_TRUE(TravelMap::OpenPage(2).blocked);
    EXPECT_EQ(TravelMap::LockedText(2, "Locked"),
              "Locked: <color=red>13<color=yellow>/14<sprite=0>");
}

TEST_F(TravelMapTest, ShowingAnOpenPageAgainKeepsItsFirstLevelsStars) {
    Levels("4");
    Stars(3);
    // Page 0's threshold is 0, so the stars do not block it. The 4 has to stay, because writing
    // the opening digit 1 over it would wipe three earned stars.
    const TravelMap::PageLock lock = TravelMap::OpenPage(0);
    EXPECT_FALSE(lock.openedFirst);
    EXPECT_EQ(TravelMap::Digit(0), 4);
}

// The digit before must be at least 2: a 1 means open but not yet won, which is not enough.
// Indexes 5, 10 and 90 start a page and stay locked even after a 4. The price is 20 gifts times
// the index, so index 8 costs 160, and it is the same whether or not the level is for sale.
TEST_F(TravelMapTest, ALevelGoesOnSaleOnlyOnceTheOneBeforeHasAStar) {
    struct Case {
        const char* name;
        int index;
        char before;  // the previous level's digit
        State expected;
        int price;
    } cases[] = {
        {"previous open without a star", 8, '1', State::locked, 160},
        {"previous not open", 8, '0', State::locked, 160},
        {"previous with one star", 8, '2', State::forSale, 160},
        {"previous with three stars", 3, '4', State::forSale, 60},
        {"page 1's first level", 5, '4', State::locked, 100},
        {"page 2's first level", 10, '4', State::locked, 200},
        {"page 13's first level", 90, '4', State::locked, 1800},
        {"the last level", 99, '2', State::forSale, 1980},
    };
    for (const Case& c : cases) {
        Levels("");
        SetDigit(c.index - 1, c.before);
        EXPECT_EQ(TravelMap::State(c.index), c.expected) << c.name;
        EXPECT_EQ(TravelMap::TicketPrice(c.index), c.price) << c.name;
    }
}

TEST_F(TravelMapTest, EveryPagesFirstLevelOpensOnlyByStars) {
    for (int first : TravelMap::PageLevels) {
        // With three stars on every other level, only the rule for a page's first level can keep
        // this one closed.
        Levels(std::string(TravelMap::kLevels, '4'));
        SetDigit(first, '0');
        EXPECT_FALSE(TravelMap::IsUnlocked(first)) << "level " << first;
        // Far more than the dearest first level costs (1800 at index 90), so the refusal cannot
        // come from a lack of gifts.
        Gifts(100000);
        EXPECT_FALSE(TravelMap::BuyTicket(first).bought) << "level " << first;
        EXPECT_EQ(TravelMap::Digit(first), 0) << "level " << first;
    }
}

// Digits 0 and 1 both give no stars, so a closed level does not come out as minus one.
TEST_F(TravelMapTest, StarsAreTheDigitLessOne) {
    Levels("01234");
    const int stars[] = {0, 0, 1, 2, 3};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TravelMap::Stars(i), stars[i]) << "level " << i;
}

TEST_F(TravelMapTest, ATicketOpensTheLevelForItsPrice) {
    Levels("2220000");
    Gifts(100);
    // Index 3 follows a level with one star, so it is for sale at 3 * 20 = 60 gifts, which leaves
    // 40 of the 100.
    const TravelMap::Ticket t = TravelMap::BuyTicket(3);
    EXPECT_TRUE(t.bought);
    EXPECT_EQ(t.price, 60);
    EXPECT_EQ(TravelMap::Digit(3), 1);
    EXPECT_EQ(Saving::getData(P::player, "gifts"), "40");
}

// The shortfall is filled in only when gifts are the reason: 60 - 59 = 1. The other refusals
// report 0, so a caller must look at bought and not take a zero shortfall for a sale. Index 100 is
// one past the last level.
TEST_F(TravelMapTest, ARefusedTicketChangesNothing) {
    struct Case {
        const char* name;
        std::string levels;
        int index, gifts, shortfall;
    } cases[] = {
        {"one gift short", "22200", 3, 59, 1},
        {"no gifts", "22200", 3, 0, 60},
        {"not for sale: the one before has no star", "22100", 3, 1000, 0},
        {"already open", "22220", 3, 1000, 0},
        {"outside the map", "22200", 100, 1000, 0},
    };
    for (const Case& c : cases) {
        Levels(c.levels);
        Gifts(c.gifts);
        const std::string before = Data();
        const TravelMap::Ticket t = TravelMap::BuyTicket(c.index);
        EXPECT_FALSE(t.bought) << c.name;
        EXPECT_EQ(t.shortfall, c.shortfall) << c.name;
        EXPECT_EQ(Data(), before) << c.name;
        EXPECT_EQ(Saving::getData(P::player, "gifts"), std::to_string(c.gifts)) << c.name;
    }
}

// The run's lvl is the code's first four characters plus its sixth, and the fifth becomes the
// first character of gameData: 010012 gives 01002 and 10. A locked level still writes lvl but
// leaves gameData alone, and an invalid code writes neither.
TEST_F(TravelMapTest, ChoosingALevelWritesTheRunAndSaysWhatOpens) {
    using C = TravelMap::Choice;
    struct Case {
        const char* name;
        std::string levels, code;
        C expected;
        const char* lvl;
        const char* gameData;  // as left by the choice
    } cases[] = {
        {"an open level opens the card", "3", "010012", C::card, "01002", "10"},
        {"a level for sale opens its ticket", "22", "010223", C::ticket, "01023", "20"},
        {"a locked level keeps the mode", "21", "020230", C::locked, "02020", "01"},
        {"a code of five characters", "3", "01001", C::invalid, "00000", "01"},
        {"a code with a letter", "3", "01a012", C::invalid, "00000", "01"},
    };
    for (const Case& c : cases) {
        // Puts lvl back to 00000 and gameData to 01. Without it the locked case, which expects an
        // untouched 01, would find the 20 left by the case before.
        Saving::prepareIngameData();
        Levels(c.levels);
        const TravelMap::Chosen chosen = TravelMap::ChooseLevel(c.code);
        EXPECT_EQ(chosen.choice, c.expected) << c.name;
        EXPECT_EQ(Saving::getData("lvl"), c.lvl) << c.name;
        EXPECT_EQ(Saving::getData("gameData"), c.gameData) << c.name;
    }
}

// The difficulty replaces only the second character of gameData, so 20 becomes 23 and the first
// character set by the level choice survives. A refused value leaves both as they were.
TEST_F(TravelMapTest, TheCardWritesOnlyADifficultyOfOneToThree) {
    Saving::setData("gameData", "20");
    for (int d : {0, 4, -1}) EXPECT_FALSE(TravelMap::ChooseDifficulty(d)) << d;
    EXPECT_EQ(Saving::getData("gameData"), "20");
    EXPECT_TRUE(TravelMap::ChooseDifficulty(3));
    EXPECT_EQ(Saving::getData("gameData"), "23");
}

// Characters that are not digits and positions past the end both read as 0. Opening page 1 pads
// the string to 100 and sets index 5, which gives 4x2001: the x stays, since only the opened
// level's character is rewritten.
TEST_F(TravelMapTest, ADamagedMapReadsClosedAndIsMendedOnlyWhereALevelOpens) {
    Saving::setData(P::lvlStat, "data", "4x2");  // cut short, one character not a digit
    EXPECT_EQ(TravelMap::Digit(1), 0);
    EXPECT_EQ(TravelMap::Digit(50), 0);
    Stars(5);
    EXPECT_TRUE(TravelMap::OpenPage(1).openedFirst);
    const std::string data = Data();
    ASSERT_EQ(data.size(), 100u);
    EXPECT_EQ(data.substr(0, 6), "4x2001");
}

}  // namespace
