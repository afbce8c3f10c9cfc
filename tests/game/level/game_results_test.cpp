// What a run's end pays: the gifts always, the lives bonus, the stars and a travel chest only on
// success; stars only ever rise; a damaged record never becomes a crash or a negative balance.
#include "game/level/game_results.h"
#include "engine/platform/game_services.h"
#include "engine/platform/key_value_store.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "tests/support/engine_test.h"
#include "tests/support/fake_game_services.h"

#include <string>
#include <utility>
#include <vector>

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
        // The store outlives a reset: start each test from a player who never played.
        engine::platform::KeyValueStore::Main().DeleteAll();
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
    // A damaged count pays nothing, and never more than the six lives a sledge can hold.
    const struct {
        const char* stored;
        int bonus;
    } damaged[] = {{"junk", 0}, {"-3", 0}, {"4000000000", 60}, {"7", 60}};
    for (const auto& d : damaged) {
        Saving::setData(P::player, "lives", d.stored);
        GameResults::SetResult(true, Status::unknown);
        GameResults::PrepareResults(false);
        EXPECT_EQ(GameResults::reward.livesBonus, d.bonus) << d.stored;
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

// The training's end: the game now starts at the lobby, and the win pays its lives bonus and a
// chest, but the training is no map level and earns no stars.
TEST_F(Results, FinishingTheTrainingPaysLikeAWinAndEarnsNoStars) {
    Saving::setData("lvl", "00000");
    Saving::setData(P::info, "intro", "1");
    const std::string levels = Get(P::lvlStat, "data");
    Saving::setData(P::player, "lives", "3");
    GameResults::SetResult(true, Status::unknown);
    GameResults::PrepareResults(true);
    EXPECT_EQ(Get(P::info, "intro"), "2");
    EXPECT_EQ(GameResults::reward.livesBonus, 30);
    EXPECT_GE(GameResults::reward.chest, 0);
    EXPECT_EQ(GameResults::reward.stars, 0);
    EXPECT_EQ(Get(P::player, "stars"), "0");
    EXPECT_EQ(Get(P::lvlStat, "data"), levels);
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

// A cup run: the best only rises, the total grows, the best is reported only when it is new or
// was never confirmed, the total always; the cup pays its gifts and nothing of a travel win.
TEST_F(Results, ACupRunKeepsItsBestAndTotalAndReportsWhatChanged) {
    testing_support::FakeGameServices services;
    services.confirm = false;  // the stored flags as the run left them
    engine::platform::GameServices::Use(&services);
    using Scores = std::vector<std::pair<std::string, int64_t>>;
    const std::string best = "leaderboard_endless_01__best_record";
    const std::string total = "leaderboard_endless_01__total_record";
    const struct {
        const char* before;
        int distance;
        const char* after;
        bool isBest;
        Scores reported;
    } runs[] = {
        {"111,300,1000", 250, "101,300,1250", false, {{total, 1250}}},
        {"011,300,1000", 250, "001,300,1250", false, {{best, 300}, {total, 1250}}},
        {"111,300,1000", 400, "001,400,1400", true, {{best, 400}, {total, 1400}}},
        {"001,0,0", 0, "001,0,0", false, {{best, 0}, {total, 0}}},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.before);
        Saving::setData("lvl", "n");
        Saving::setData("cup", "01");
        Saving::setData(P::cupStat, "01", r.before);
        Saving::setData(P::player, "gifts", "0");
        services.scores.clear();
        PlayerStat::distCount = r.distance;
        CoinsManager::resetIngameGifts();
        for (int i = 0; i < 7; ++i) CoinsManager::AddGift();
        GameResults::SetResult(true, Status::unknown);
        GameResults::PrepareResults(false);
        EXPECT_EQ(Get(P::cupStat, "01"), r.after);
        EXPECT_EQ(GameResults::cupRecord.isBest, r.isBest);
        EXPECT_EQ(services.scores, r.reported);
        EXPECT_EQ(Get(P::player, "gifts"), "7") << "a cup pays its gifts alone";
        EXPECT_EQ(GameResults::reward.livesBonus, 0);
        EXPECT_EQ(GameResults::reward.chest, -1);
        EXPECT_EQ(Get(P::chests, "00"), "n");
    }
    // A damaged value keeps its distances rather than being rewritten from nothing.
    Saving::setData(P::cupStat, "01", "1x1,abc");
    PlayerStat::distCount = 90;
    GameResults::PrepareResults(false);
    EXPECT_EQ(Get(P::cupStat, "01"), "1x1,abc");
    engine::platform::GameServices::Use(nullptr);
}

// The run's counters are added to the record's totals once, and each total that grew reaches its
// leaderboard once, when the lobby next loads.
TEST_F(Results, StatisticsAreBookedOnceAndEachGrownTotalReportedOnce) {
    testing_support::FakeGameServices services;
    engine::platform::GameServices::Use(&services);
    Saving::setData(P::playerStat, "breakObj", "5");
    Saving::setData(P::playerStat, "fly", "junk");
    PlayerStat::BreakObjects();
    PlayerStat::BreakObjects();
    PlayerStat::FlyCount(4);
    PlayerStat::GiftPick(0);
    PlayerStat::SaveStatData();
    EXPECT_EQ(Get(P::playerStat, "breakObj"), "7");
    EXPECT_EQ(Get(P::playerStat, "fly"), "4") << "a damaged total counts from 0";
    EXPECT_EQ(Get(P::playerStat, "giftPck"), "0");
    EXPECT_EQ(PlayerStat::breakObjects, 0) << "booked once";
    PlayerStat::SaveStatData();
    EXPECT_EQ(Get(P::playerStat, "breakObj"), "7");

    PlayerStat::ReportStatData();
    using Scores = std::vector<std::pair<std::string, int64_t>>;
    EXPECT_EQ(services.scores,
              (Scores{{"leaderboard_destroyed_objects", 7}, {"leaderboard_in_air", 4}}));
    services.scores.clear();
    PlayerStat::ReportStatData();
    EXPECT_TRUE(services.scores.empty()) << "nothing new to report";
    engine::platform::GameServices::Use(nullptr);
}

}  // namespace
