// The garage's rules: which slot a tapped detail takes, unequipping, colours and the start.
#include "game/lobby/garage.h"
#include "game/core/saving.h"
#include "tests/support/engine_test.h"

#include <string>

namespace {

using game::core::Saving;
using game::lobby::Garage;
using P = Saving::Player;
using Kind = Garage::Kind;
using Colour = Garage::Colour;

// Drives the garage's static functions against the saved player record, with no scene or screen
// built. A test writes record fields as text, calls one Garage function, then compares both the
// returned value and the record left behind. The record is the only state the cases share, so the
// loops write their fields again before each case. Equipment is a four-character text with one
// character per slot, and colours are one digit per colour in a text per model.
class GarageTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Saving::PrepareData();
        // All ten details start at level 1, so the rule against locked details refuses none of
        // them. A test that needs a locked one has to overwrite its level.
        for (int d = 0; d < 10; ++d) Saving::setData(P::equipLvls, "eq" + std::to_string(d), "1");
    }
    // One character per slot: a digit is the detail held there, n an empty slot and l a locked
    // one. In "36ll" slot 0 holds detail 3, slot 1 holds detail 6, and the last two are locked.
    static void Slots(const char* slots) { Saving::setData(P::player, "itemID", slots); }
    static std::string Slots() { return Saving::getData(P::player, "itemID"); }
    static void Gifts(int gifts) { Saving::setData(P::player, "gifts", std::to_string(gifts)); }
    static std::string Gifts() { return Saving::getData(P::player, "gifts"); }
};

// Details 1 and 2 compete for slot 0 and details 5, 6 and 8 for slots 1 to 3. When nothing can be
// placed, the result marks the slots in the way: "3567" plus 8 stays as it is and marks .xxx,
// while a detail already worn marks only its own slot.
TEST_F(GarageTest, ADetailTakesItsKindsSlotOrNamesTheSlotsInTheWay) {
    struct Case {
        const char* slots;
        int detail;
        const char* after;
        const char* highlighted;  // one character per slot
    } cases[] = {
        {"3nll", 1, "3nll", "x..."},  // slot 0 taken: it must be emptied first
        {"3nll", 6, "36ll", "...."}, {"nnll", 2, "2nll", "...."},
        {"3567", 8, "3567", ".xxx"},  // no effect slot free
        {"35nn", 5, "35nn", ".x.."},  // already equipped
        {"3n5n", 6, "365n", "...."},  // the first free effect slot
        {"nlll", 6, "nlll", ".xxx"},  // effect slots all locked
    };
    for (const Case& c : cases) {
        Slots(c.slots);
        const Garage::EquipResult r = Garage::EquipItem(c.detail);
        EXPECT_EQ(Slots(), c.after) << c.slots << " + " << c.detail;
        // The flags become text, so a failed case prints the whole pattern of slots at once.
        std::string lit;
        for (bool h : r.highlighted) lit += h ? 'x' : '.';
        EXPECT_EQ(lit, c.highlighted) << c.slots << " + " << c.detail;
        // The changed() flag must agree with the record. Wrapping c.slots in std::string makes
        // this compare characters and not two pointers.
        EXPECT_EQ(r.changed(), std::string(c.slots) != c.after) << c.slots << " + " << c.detail;
    }
}

// Every slot is free here, so level 0 without pieces is the only ground left for refusing detail
// 4.
TEST_F(GarageTest, ALockedDetailIsNeverEquipped) {
    Saving::setData(P::equipLvls, "eq4", "0");
    Saving::setData(P::equipDetails, "eq4", "0");
    Slots("nnnn");
    EXPECT_FALSE(Garage::EquipItem(4).changed());
    EXPECT_EQ(Slots(), "nnnn");
}

// A free slot is not enough: with "n5nn" slots 2 and 3 are empty, yet detail 5 is unavailable
// because slot 1 already holds it.
TEST_F(GarageTest, AvailabilityMatchesWhatEquippingWouldDo) {
    struct Case {
        const char* slots;
        int detail;
        bool available;
    } cases[] = {{"nnll", 0, true},  {"3nll", 0, false}, {"3nll", 5, true},
                 {"35ll", 5, false}, {"3567", 9, false}, {"n5nn", 5, false}};
    for (const Case& c : cases) {
        Slots(c.slots);
        EXPECT_EQ(Garage::IsAvailableToEquip(c.detail), c.available) << c.slots << " " << c.detail;
    }
}

// Slot 2 is locked and slot 4 lies past the last one; both must return false and leave the text
// untouched.
TEST_F(GarageTest, UnequippingEmptiesOnlyASlotThatHoldsADetail) {
    struct Case {
        int slot;
        bool done;
        const char* after;
    } cases[] = {{0, true, "n6ll"}, {1, true, "3nll"}, {2, false, "36ll"}, {4, false, "36ll"}};
    for (const Case& c : cases) {
        // Written again for each case, since a successful Unequip changes the record.
        Slots("36ll");
        EXPECT_EQ(Garage::Unequip(c.slot), c.done) << "slot " << c.slot;
        EXPECT_EQ(Slots(), c.after) << "slot " << c.slot;
    }
}

TEST_F(GarageTest, FullEquipmentIsMarkedOnceEverySlotHoldsADetail) {
    Slots("356n");
    EXPECT_FALSE(Garage::CheckFullyEquipped());
    EXPECT_EQ(Saving::getData(P::playerStat, "fullEqp"), "0");
    Slots("3567");
    EXPECT_TRUE(Garage::CheckFullyEquipped());
    EXPECT_EQ(Saving::getData(P::playerStat, "fullEqp"), "1");
}

// At level 1 the boundary lies between 20 and 21 pieces. Level 20 is the top, so even 9999 pieces
// do not make the detail ready.
TEST_F(GarageTest, ADetailIsReadyToUpgradeWithItsPiecesBelowTheTopLevel) {
    struct Case {
        int level, pieces;
        bool ready;
    } cases[] = {{0, 0, false}, {0, 3, true}, {1, 20, false}, {1, 21, true}, {20, 9999, false}};
    for (const Case& c : cases) {
        Saving::setData(P::equipLvls, "eq2", std::to_string(c.level));
        Saving::setData(P::equipDetails, "eq2", std::to_string(c.pieces));
        EXPECT_EQ(Garage::IsReadyToUpgrade(2), c.ready) << c.level << "/" << c.pieces;
    }
}

TEST_F(GarageTest, TheDefaultRecordHasTwelveSledgesAndSevenAnimals) {
    EXPECT_EQ(Garage::Models(Kind::sledge), 12);
    EXPECT_EQ(Garage::Models(Kind::animal), 7);
    const int animalColours[] = {5, 5, 6, 7, 5, 4, 5};
    for (int m = 0; m < 12; ++m) EXPECT_EQ(Garage::Colours(Kind::sledge, m), 7) << m;
    for (int m = 0; m < 7; ++m) EXPECT_EQ(Garage::Colours(Kind::animal, m), animalColours[m]) << m;
    EXPECT_FALSE(Garage::IsLockedModel(Kind::sledge, 0));
    EXPECT_TRUE(Garage::IsLockedModel(Kind::sledge, 1));
    // Stepping wraps at both ends: forward from the last sledge, 11, gives 0, and back from 0
    // gives 11.
    EXPECT_EQ(Garage::NextModel(Kind::sledge, 11, true), 0);
    EXPECT_EQ(Garage::NextModel(Kind::sledge, 0, false), 11);
    EXPECT_EQ(Garage::NextModel(Kind::animal, 6, true), 0);
}

TEST_F(GarageTest, OnlyABoughtColourCanBeSelected) {
    // In a model's text 2 is an owned colour, 1 a buyable one and 0 a locked one. Colour 7 is past
    // the seven characters and must read as locked too.
    Saving::setData(P::sledgeStat, "03", "201x000");
    struct Case {
        int colour;
        Colour state;
        bool selected;
    } cases[] = {{0, Colour::owned, true},
                 {1, Colour::locked, false},
                 {2, Colour::buyable, false},
                 {3, Colour::locked, false},  // damaged: read as locked
                 {7, Colour::locked, false}};
    for (const Case& c : cases) {
        // Reset for each case, because the owned colour writes model 3 here and would hide a wrong
        // selection in the next case.
        Saving::setData(P::skin, "sledgeID", "0");
        Saving::setData(P::skin, "sledgeSkins", "000000000000");
        EXPECT_EQ(Garage::ColourOf(Kind::sledge, 3, c.colour), c.state) << c.colour;
        EXPECT_EQ(Garage::Select(Kind::sledge, 3, c.colour), c.selected) << c.colour;
        EXPECT_EQ(Saving::getData(P::skin, "sledgeID"), c.selected ? "3" : "0") << c.colour;
        // The text has one digit per sledge, twelve in all, so sledge 3 keeps its colour in the
        // fourth character.
        EXPECT_EQ(Saving::getData(P::skin, "sledgeSkins"),
                  c.selected ? "000" + std::to_string(c.colour) + "00000000" : "000000000000")
            << c.colour;
    }
}

// The price is 150, so 200 gifts leave 50. The purchase turns the colour's 1 into 2, selects
// animal 2 in colour 1, raises the bought count from 2 to 3 and lowers the new-animal badge from 1
// to 0.
TEST_F(GarageTest, BuyingAnUnlockedColourPaysAndSelectsIt) {
    Saving::setData(P::animStat, "02", "010000");
    Saving::setData(P::info, "newAnml", "1");
    Saving::setData(P::playerStat, "animlCnt", "2");
    Gifts(200);
    const Garage::Purchase p = Garage::BuyColour(Kind::animal, 2, 1);
    EXPECT_TRUE(p.bought);
    EXPECT_EQ(p.price, 150);
    EXPECT_EQ(Gifts(), "50");
    EXPECT_EQ(Saving::getData(P::animStat, "02"), "020000");
    EXPECT_EQ(Saving::getData(P::skin, "animalID"), "2");
    EXPECT_EQ(Saving::getData(P::skin, "animalSkins"), "0010000");
    EXPECT_EQ(Saving::getData(P::playerStat, "animlCnt"), "3");
    EXPECT_EQ(Saving::getData(P::info, "newAnml"), "0");
}

// Only a lack of gifts reports a shortfall: 74 gifts against a price of 75 leave 1 missing. The
// other cases have 1000 gifts, so the colour itself is what refuses them.
TEST_F(GarageTest, ARefusedColourPurchaseChangesNothing) {
    struct Case {
        const char* name;
        int colour, gifts, shortfall;
    } cases[] = {{"one gift short", 1, 74, 1},
                 {"a locked colour", 2, 1000, 0},
                 {"a bought colour", 0, 1000, 0},
                 {"past the colours", 7, 1000, 0}};
    for (const Case& c : cases) {
        Saving::setData(P::sledgeStat, "00", "2100000");
        Gifts(c.gifts);
        // Taken after the case's own writes, so a difference in the full record text can come only
        // from BuyColour.
        const std::string before = Saving::PlayerRecordText();
        const Garage::Purchase p = Garage::BuyColour(Kind::sledge, 0, c.colour);
        EXPECT_FALSE(p.bought) << c.name;
        EXPECT_EQ(p.shortfall, c.shortfall) << c.name;
        EXPECT_EQ(Saving::PlayerRecordText(), before) << c.name;
    }
}

TEST_F(GarageTest, TheSeventhColourOfASledgeMakesADesignerAndABadgeNeverGoesNegative) {
    Saving::setData(P::sledgeStat, "05", "2222221");
    Saving::setData(P::playerStat, "sledCnt", "6");
    // Exactly the price of this colour: the purchase must pass and leave 0.
    Gifts(450);
    ASSERT_TRUE(Garage::BuyColour(Kind::sledge, 5, 6).bought);
    EXPECT_EQ(Saving::getData(P::sledgeStat, "05"), "2222222");
    EXPECT_EQ(Saving::getData(P::playerStat, "designer"), "1");
    // The test does not set this badge, and a purchase lowers it; it must read 0 and not -1.
    EXPECT_EQ(Saving::getData(P::info, "newSled"), "0");
    EXPECT_EQ(Gifts(), "0");
}

TEST_F(GarageTest, ASavedColourThatIsNotBoughtFallsBackToABoughtOne) {
    Saving::setData(P::sledgeStat, "02", "0020000");
    // Sledge 2 has colour 5 saved, but its text "0020000" owns only colour 2, so 2 is the answer.
    Saving::setData(P::skin, "sledgeSkins", "005000000000");
    EXPECT_EQ(Garage::SelectedColour(Kind::sledge, 2), 2);
    Saving::setData(P::skin, "sledgeID", "40");  // past the models
    EXPECT_EQ(Garage::SelectedModel(Kind::sledge), 0);
}

// The first two characters of lvl name the scene, so "12345" gives lvl_12. With n the cup picks an
// endless scene, and an empty or unreadable level gives an empty name.
TEST_F(GarageTest, TheStartButtonLoadsTheChosenScene) {
    struct Case {
        const char* lvl;
        const char* cup;
        const char* scene;
    } cases[] = {{"01000", "01", "lvl_01"},
                 {"12345", "01", "lvl_12"},
                 {"n", "03", "lvl_endless_03"},
                 {"", "01", ""},
                 {"x1000", "01", ""}};
    for (const Case& c : cases) {
        Saving::setData("lvl", c.lvl);
        Saving::setData("cup", c.cup);
        EXPECT_EQ(Garage::RunScene(), c.scene) << c.lvl;
    }
}

}  // namespace
