/*
 * Checks the typed accessors laid over the text records of a save: the level code, mode and
 * difficulty, start position and intro stage. The fixture prepares a fresh save first, and the
 * tests write through a setter, then read through the matching getter.
 */
#include "game/core/record_values.h"
#include "game/core/saving.h"
#include "tests/game/core/saving_fixture.h"

#include <gtest/gtest.h>

using game::core::IngameRecord;
using game::core::PlayerRecord;
using game::core::Saving;
using game_core_test::SavingTest;

namespace {

class RecordValues : public SavingTest {
  protected:
    void SetUp() override {
        SavingTest::SetUp();
        Saving::PrepareData();
    }
};

TEST_F(RecordValues, LevelCodeSplitsIntoTravelPositionTierAndPartAndShortCodesReadZero) {
    struct Case {
        const char* code;
        int travel, position, tier, part;
    };
    // Digits one and two are the travel, three and four the position, five the part; the tier is
    // digit three alone. So "02351" gives 2, 35, 1 and tier 3. In "013" the position has one digit
    // to read, which makes it 3.
    const Case cases[] = {
        {"01000", 1, 0, 0, 0},
        {"02351", 2, 35, 3, 1},
        {"12", 12, 0, 0, 0},
        {"013", 1, 3, 3, 0},
    };
    for (const Case& c : cases) {
        IngameRecord::SetLevel(c.code);
        const game::core::LevelCode level = IngameRecord::Level();
        EXPECT_FALSE(level.isCup) << c.code;
        EXPECT_EQ(level.travel, c.travel) << c.code;
        EXPECT_EQ(level.position, c.position) << c.code;
        EXPECT_EQ(level.tier, c.tier) << c.code;
        EXPECT_EQ(level.part, c.part) << c.code;
    }
}

TEST_F(RecordValues, ACupIsNamedByTheLetterNAndHasNoLevelDigits) {
    IngameRecord::SetLevel("n");
    const game::core::LevelCode level = IngameRecord::Level();
    EXPECT_TRUE(level.isCup);
    EXPECT_EQ(level.travel + level.position + level.part + level.tier, 0);
}

TEST_F(RecordValues, ModeAndDifficultyAreTheTwoDigitsOfGameData) {
    IngameRecord::SetModeAndDifficulty(2, 3);
    // The stored text is checked as well as the getters, so a setter and getter that swapped the
    // digits alike would still fail.
    EXPECT_EQ(Saving::getData("gameData"), "23");
    EXPECT_EQ(IngameRecord::Mode(), 2);
    EXPECT_EQ(IngameRecord::Difficulty(), 3);
}

TEST_F(RecordValues, StartPositionAndIntroStageRoundTripThroughTheRecordTexts) {
    IngameRecord::SetStartPos(4);
    EXPECT_EQ(Saving::getData("startPos"), "4");
    EXPECT_EQ(IngameRecord::StartPos(), 4);
    PlayerRecord::SetIntroStage(2);
    EXPECT_EQ(Saving::getData(Saving::Player::info, "intro"), "2");
    EXPECT_EQ(PlayerRecord::IntroStage(), 2);
}

}  // namespace
