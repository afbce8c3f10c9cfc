// Equipment details: pieces, prices, value growth, upgrades, slots and unlocks over the record.
#include "game/economy/equipment.h"
#include "game/core/saving.h"
#include "tests/support/engine_test.h"

#include <string>

namespace {

using game::core::Saving;
using game::economy::Equipment;
using game::economy::EquipRefusal;
using P = Saving::Player;

// The values of each detail at level 0, indexed by detail id. The first five details have two
// values and the others one, and UpdateDetails needs this text to rebuild a detail for a given
// level.
const char* const kDefaults[] = {"3,18", "1.25,20", "2,15", "1,20", "50,20",
                                 "0.5",  "10",      "50",   "50",   "0.5"};

// A detail is spread over several record sections under one key, "eq" plus its id: pieces, level
// and current values. Give sets up the first two and the gifts, while the values change only
// through Equipment::Upgrade or Saving::UpdateDetails. That separation lets the tests follow the
// values across many upgrades while they keep supplying pieces and gifts.
class EquipmentTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Saving::PrepareData();
    }
    // The values are left as they are, so after a jump in level they do not match it until
    // UpdateDetails rebuilds them.
    static void Give(int detail, int pieces, int level, int gifts) {
        const std::string key = "eq" + std::to_string(detail);
        Saving::setData(P::equipDetails, key, std::to_string(pieces));
        Saving::setData(P::equipLvls, key, std::to_string(level));
        Saving::setData(P::player, "gifts", std::to_string(gifts));
    }
    static std::string Values(int detail) {
        return Saving::getData(P::equipValues, "eq" + std::to_string(detail));
    }
};

TEST_F(EquipmentTest, PiecesAndPricesGrowWithTheLevel) {
    struct Case {
        int level, pieces, price;
    } cases[] = {{0, 3, 0},     {1, 21, 56},     {2, 42, 84},
                 {5, 105, 276}, {10, 210, 1316}, {19, 399, 7598}};
    for (const Case& c : cases) {
        EXPECT_EQ(Equipment::PiecesNeeded(c.level), c.pieces) << "level " << c.level;
        EXPECT_EQ(Equipment::Price(c.level), c.price) << "level " << c.level;
    }
}

TEST_F(EquipmentTest, TheSpringGrowsByShrinkingSteps) {
    // Each level adds 0.01 less to the first value than the level before.
    const float grow1[] = {0.25f, 0.24f, 0.23f, 0.22f};
    // The second value falls, but NextGrowth reports the step as a positive number. The step
    // shrinks by 0.03 per level.
    const float fall2[] = {0.67f, 0.64f, 0.61f};
    for (int level = 0; level < 4; ++level) {
        Give(0, 0, level, 0);
        const Equipment::Growth g = Equipment::NextGrowth(0);
        EXPECT_FLOAT_EQ(g.value1, grow1[level]) << "level " << level;
        // There are only three expected steps for the second value, so level 3 must not index the
        // array.
        if (level < 3) {
            EXPECT_FLOAT_EQ(g.value2, fall2[level]) << "level " << level;
        }
    }
}

TEST_F(EquipmentTest, TheFirstUpgradeIsFreeAndSpendsTheThreePieces) {
    Give(0, 3, 0, 0);
    ASSERT_EQ(Equipment::Upgrade(0), EquipRefusal::none);
    EXPECT_EQ(Equipment::Level(0), 1);
    EXPECT_EQ(Equipment::Pieces(0), 0);
    // Detail 0 starts at "3,18", and the steps of level 0 give 3 + 0.25 and 18 - 0.67.
    EXPECT_EQ(Values(0), "3.25,17.33");
    EXPECT_EQ(Saving::getData(P::player, "gifts"), "0");
}

TEST_F(EquipmentTest, ARefusedUpgradeChangesNothing) {
    struct Case {
        const char* name;
        int detail, pieces, level, gifts;
        EquipRefusal expected;
    } cases[] = {
        {"one piece short", 2, 20, 1, 1000, EquipRefusal::notEnoughPieces},
        {"one gift short", 2, 21, 1, 55, EquipRefusal::notEnoughGifts},
        {"at the highest level", 4, 999, 20, 99999, EquipRefusal::maxLevel},
        {"no such detail", 10, 0, 0, 0, EquipRefusal::unknownDetail},
    };
    for (const Case& c : cases) {
        // Detail 10 does not exist, and giving it pieces would put an entry for it into the
        // record.
        if (c.detail < 10) Give(c.detail, c.pieces, c.level, c.gifts);
        // Taken after Give, so that any difference found later comes from the refused upgrade
        // alone.
        const std::string before = Saving::PlayerRecordText();
        EXPECT_EQ(Equipment::Upgrade(c.detail), c.expected) << c.name;
        EXPECT_EQ(Saving::PlayerRecordText(), before) << c.name;
    }
}

// The garage's step-by-step values must be the ones the record store recomputes from the level
// (migrations and the tools rebuild them that way); level 20 lands on the final values.
TEST_F(EquipmentTest, UpgradesStepByStepMatchTheRecomputedValues) {
    for (int d = 0; d < Equipment::kDetails; ++d) {
        for (int level = 0; level < 20; ++level) {
            // Supplies exactly what this level costs. The values from the previous upgrade stay in
            // place, which makes the loop a real chain of 20 steps.
            Give(d, Equipment::PiecesNeeded(level), level, Equipment::Price(level));
            ASSERT_EQ(Equipment::Upgrade(d), EquipRefusal::none) << d << " at " << level;
            // Has to be read before UpdateDetails, which overwrites the same entry with the values
            // worked out from the level.
            const std::string stepped = Values(d);
            Saving::UpdateDetails(d, kDefaults[d]);
            // The texts are compared, not the numbers, so a difference in rounding or formatting
            // between the two ways also fails.
            ASSERT_EQ(Values(d), stepped) << "detail " << d << " at level " << level + 1;
        }
        EXPECT_EQ(Values(d),
                  Saving::getData(Saving::Static::equipFinalVal, "eq" + std::to_string(d)));
        EXPECT_EQ(Equipment::CheckUpgrade(d), EquipRefusal::maxLevel);
    }
}

TEST_F(EquipmentTest, SlotsTakeTheirKindOfDetailOnly) {
    struct Case {
        const char* slots;
        int slot, detail;
        EquipRefusal expected;
        const char* after;
    } cases[] = {
        {"nlll", 0, 3, EquipRefusal::none, "3lll"},
        {"3nll", 1, 6, EquipRefusal::none, "36ll"},
        {"36ll", 0, 1, EquipRefusal::none, "16ll"},  // what the slot held comes off
        {"36ll", 0, Equipment::kNone, EquipRefusal::none, "n6ll"},
        {"3nll", 0, 6, EquipRefusal::wrongSlot, "3nll"},
        {"3nll", 1, 1, EquipRefusal::wrongSlot, "3nll"},
        {"36ll", 2, 7, EquipRefusal::lockedSlot, "36ll"},
        {"36nl", 2, 6, EquipRefusal::alreadyEquipped, "36nl"},
        {"nlll", 0, 12, EquipRefusal::unknownDetail, "nlll"},
        {"nlll", 4, 0, EquipRefusal::unknownSlot, "nlll"},
        {"nnll", 1, 9, EquipRefusal::lockedDetail, "nnll"},
    };
    // Three pieces at level 0 are enough to count as unlocked. Detail 9 is left out on purpose:
    // its row offers it an empty slot and must be refused for the detail itself.
    for (int d : {0, 1, 3, 6, 7}) Give(d, 3, 0, 0);
    for (const Case& c : cases) {
        Saving::setData(P::player, "itemID", c.slots);
        EXPECT_EQ(Equipment::Equip(c.slot, c.detail), c.expected) << c.slots << " " << c.slot;
        EXPECT_EQ(Equipment::Slots(), c.after) << c.slots << " " << c.slot << " " << c.detail;
    }
}

TEST_F(EquipmentTest, SlotsOpenWithStars) {
    struct Case {
        int stars;
        const char *before, *after;
    } cases[] = {
        {0, "nlll", "nnll"}, {13, "3nll", "3nll"}, {14, "3nll", "3nnl"}, {30, "nnll", "nnnn"}};
    for (const Case& c : cases) {
        Saving::setData(P::player, "stars", std::to_string(c.stars));
        Saving::setData(P::player, "itemID", c.before);
        Equipment::OpenSlots();
        EXPECT_EQ(Equipment::Slots(), c.after) << c.stars << " stars";
    }
}

TEST_F(EquipmentTest, ProgressPicksTheDetailToUnlock) {
    struct Case {
        const char* lvl;
        int dist, detail;
    } cases[] = {
        {"n", 999, 0},    {"n", 2499, 5},   {"n", 2500, 2},  {"n", 34999, 9},
        {"n", 35000, -1}, {"01000", 0, 0},  {"02140", 0, 2}, {"03310", 0, -1},
        {"09340", 0, 6},  {"09350", 0, -1}, {"05260", 0, 7}, {"04190", 0, 4},
    };
    for (const Case& c : cases) {
        Saving::setData("lvl", c.lvl);
        Saving::setData(P::playerStat, "dist", std::to_string(c.dist));
        EXPECT_EQ(Equipment::UnlockCandidate(), c.detail) << c.lvl << " " << c.dist;
    }
}

TEST_F(EquipmentTest, UnlockingGivesTheFirstPiecesOnce) {
    Saving::setData("lvl", "01010");  // map index 1: the magnet
    EXPECT_EQ(Equipment::UnlockByProgress(), 5);
    EXPECT_EQ(Equipment::Pieces(5), 3);
    // The upgrade spends the three pieces, so the second unlock call finds detail 5 with none. Its
    // level of 1 must still mark it as unlocked, or the pieces could be collected again and again.
    ASSERT_EQ(Equipment::Upgrade(5), EquipRefusal::none);
    EXPECT_EQ(Equipment::UnlockByProgress(), Equipment::kNone) << "already unlocked";
    EXPECT_EQ(Equipment::Pieces(5), 0);
}

}  // namespace
