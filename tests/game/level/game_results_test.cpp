// What a run's end pays: the gifts always, the lives bonus, the stars and a travel chest only on
// success; stars only ever rise; a damaged record never becomes a crash or a negative balance.
#include "game/level/game_results.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "tests/support/engine_test.h"

#include <string>

namespace {

using game::core::Saving;
using game::economy::CoinsManager;
using game::level::GameResults;
using game::level::PlayerStat;
using P = Saving::Player;
using Status = GameResults::ResultStatus;

class Results : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Saving::PrepareData();
        Saving::setData("lvl", "01030");  // travel 01, map position 03, part 0
    }
    // Ends a run with `picked` gifts and `lives` left at `difficulty`.
    static void End(bool success, int picked, int lives, int difficulty) {
        Saving::setData(P::player, "lives", std::to_string(lives));
        Saving::setData("gameData", "0" + std::to_string(difficulty));
        CoinsManager::resetIngameGifts();
        for (int i = 0; i < picked; ++i) CoinsManager::AddGift();
        GameResults::SetResult(success, success ? Status::unknown : Status::fail);
        GameResults::PrepareResults(false);
    }
    static std::string Get(P section, const char* key) { return Saving::getData(section, key); }
    static char LevelDigit() { return Get(P::lvlStat, "data")[3]; }
};

TEST_F(Results, ASuccessPaysGiftsLivesBonusStarsAndAChest) {
    End(true, 40, 3, 1);
    EXPECT_EQ(GameResults::reward.gifts, 40);
    EXPECT_EQ(GameResults::reward.livesBonus, 30);
    EXPECT_EQ(Get(P::player, "gifts"), "70");
    EXPECT_EQ(Saving::getData("bonus"), "30");
    EXPECT_EQ(GameResults::reward.stars, 1);
    EXPECT_EQ(LevelDigit(), '2');
    EXPECT_EQ(Get(P::player, "stars"), "1");
    EXPECT_GE(GameResults::reward.chest, 0);
    EXPECT_NE(Get(P::chests, "00"), "n");
    EXPECT_EQ(Get(P::playerStat, "wins"), "1");
}

TEST_F(Results, TheLivesBonusIsTenGiftsPerLifeLeft) {
    for (int lives : {0, 1, 2, 3}) {
        End(true, 0, lives, 1);
        EXPECT_EQ(GameResults::reward.livesBonus, 10 * lives) << lives << " lives";
    }
}

TEST_F(Results, AFailureBanksItsGiftsAndNothingElse) {
    End(false, 12, 0, 3);
    EXPECT_EQ(Get(P::player, "gifts"), "12");
    EXPECT_EQ(GameResults::reward.livesBonus, 0);
    EXPECT_EQ(Saving::getData("bonus"), "0");
    EXPECT_EQ(GameResults::reward.stars, 0);
    EXPECT_EQ(Get(P::player, "stars"), "0");
    EXPECT_EQ(LevelDigit(), '0');
    EXPECT_EQ(GameResults::reward.chest, -1);
    EXPECT_EQ(Get(P::chests, "00"), "n");
}

TEST_F(Results, StarsOnlyRise) {
    const struct {
        int difficulty, earned;
        char digit;
        const char* total;
    } runs[] = {{1, 1, '2', "1"}, {1, 0, '2', "1"}, {3, 2, '4', "3"}, {2, 0, '4', "3"}};
    for (const auto& r : runs) {
        End(true, 0, 3, r.difficulty);
        EXPECT_EQ(GameResults::reward.stars, r.earned) << "difficulty " << r.difficulty;
        EXPECT_EQ(LevelDigit(), r.digit);
        EXPECT_EQ(Get(P::player, "stars"), r.total);
    }
}

TEST_F(Results, NoChestWhenAllThreeSlotsAreTaken) {
    for (const char* slot : {"00", "01", "02"}) Saving::setData(P::chests, slot, "0+0+0+1+0");
    End(true, 0, 3, 1);
    EXPECT_EQ(GameResults::reward.chest, -1);
    EXPECT_EQ(Get(P::chests, "02"), "0+0+0+1+0");
}

TEST_F(Results, ADamagedRecordPaysSafely) {
    Saving::setData(P::player, "gifts", "lots");
    Saving::setData(P::player, "stars", "-7");
    Saving::setData(P::lvlStat, "data", "11");  // too short for map position 3
    End(true, 5, 2, 2);
    EXPECT_EQ(Get(P::player, "gifts"), "25") << "the damaged balance read as 0";
    EXPECT_EQ(GameResults::reward.stars, 0);
    EXPECT_EQ(Get(P::lvlStat, "data"), "11") << "left as it was";
}

}  // namespace
