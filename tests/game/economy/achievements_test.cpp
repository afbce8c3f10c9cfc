// The achievements: each condition at its threshold and one below, a status that only rises,
// and a report that reaches the game services once, also when the player signs in only later.
#include "engine/platform/game_services.h"
#include "engine/platform/key_value_store.h"
#include "game/core/saving.h"
#include "game/economy/achieve_manager.h"
#include "tests/support/engine_test.h"
#include "tests/support/fake_game_services.h"

#include <string>
#include <vector>

namespace {

using engine::platform::GameServices;
using game::core::Saving;
using game::economy::AchieveManager;
using P = Saving::Player;

using FakeServices = testing_support::FakeGameServices;

// Gives each test a default player record, a fake game service and a status of fifteen zeros. The
// stored status is deleted before Prepare, which would otherwise load what an earlier test left in
// the main store.
class Achievements : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Saving::PrepareData();
        engine::platform::KeyValueStore::Main().DeleteKey(AchieveManager::kStoreKey);
        GameServices::Use(&services);
        AchieveManager::Prepare();
    }
    void TearDown() override {
        // The service is a member of this fixture, so GameServices must let go of it before the
        // fixture is destroyed.
        GameServices::Use(nullptr);
        EngineTest::TearDown();
    }
    FakeServices services;
};

TEST_F(Achievements, EachIsEarnedAtItsThresholdAndNotOneBelow) {
    const struct {
        int id;
        P section;
        const char* key;
        const char* below;
        const char* at;
    } cases[] = {
        {0, P::info, "intro", "0", "1"},
        {1, P::player, "stars", "4", "5"},
        {2, P::player, "stars", "24", "25"},
        {3, P::player, "stars", "49", "50"},
        {4, P::player, "stars", "99", "100"},
        {5, P::player, "stars", "149", "150"},
        {6, P::cupStat, "01", "001,0,0", "001,1,1"},
        {7, P::playerStat, "breakObj", "999", "1000"},
        {8, P::playerStat, "giftPck", "2999", "3000"},
        {9, P::playerStat, "fullEqp", "0", "1"},
        {10, P::playerStat, "animlCnt", "9", "10"},
        {11, P::playerStat, "designer", "0", "1"},
        {12, P::playerStat, "sledCnt", "9", "10"},
        {13, P::playerStat, "fly", "999", "1000"},
        {14, P::playerStat, "credit", "0", "1"},
    };
    for (const auto& c : cases) {
        // Starts each case from the default record, so stars or counters set for an earlier case
        // cannot satisfy this one.
        Saving::LoadPlayerRecord(Saving::DefaultPlayerRecord());
        Saving::setData(c.section, c.key, c.below);
        EXPECT_FALSE(AchieveManager::Condition(c.id)) << c.id << " at " << c.below;
        Saving::setData(c.section, c.key, c.at);
        EXPECT_TRUE(AchieveManager::Condition(c.id)) << c.id << " at " << c.at;
    }
    Saving::setData(P::player, "stars", "1x9");
    EXPECT_FALSE(AchieveManager::Condition(1)) << "a damaged counter earns nothing";
    // Valid ids run from 0 to 14; the numbers on either side must answer false.
    EXPECT_FALSE(AchieveManager::Condition(15));
    EXPECT_FALSE(AchieveManager::Condition(-1));
}

TEST_F(Achievements, OneHundredFiftyStarsEarnTheFiveStarAchievementsAtTheFirstCheck) {
    Saving::setData(P::player, "stars", "150");
    AchieveManager::UpdateAchievements();
    // One digit per achievement, indexed by id: 0 is not earned, 1 is earned but not yet
    // confirmed, 2 is confirmed. 150 stars meet the limits 5, 25, 50, 100 and 150, which are ids 1
    // to 5.
    EXPECT_EQ(AchieveManager::AchieveData(), "011111000000000");
    EXPECT_TRUE(services.unlocked.empty()) << "not signed in: nothing is sent";
}

TEST_F(Achievements, EarnedOfflineTheyAreReportedAtTheNextSignInAndOnlyOnce) {
    Saving::setData(P::player, "stars", "30");
    AchieveManager::UpdateAchievements();
    // 30 stars pass the limits of 5 and 25 but not 50, so only ids 1 and 2 are due.
    ASSERT_EQ(AchieveManager::AchieveData().substr(0, 4), "0110");

    services.signedIn = true;
    services.confirm = false;  // the first attempt is refused
    AchieveManager::UpdateAchievementsLogin();
    // Both were sent although the service refused them. Only a confirmation turns a 1 into a 2, so
    // the next sign-in tries again.
    EXPECT_EQ(services.unlocked.size(), 2u);
    EXPECT_EQ(AchieveManager::AchieveData().substr(0, 4), "0110") << "a refusal keeps them due";

    services.confirm = true;
    AchieveManager::UpdateAchievementsLogin();
    EXPECT_EQ(AchieveManager::AchieveData().substr(0, 4), "0220");
    // Counted after the confirmation, so any later call to the service would show as a larger
    // number.
    const size_t sent = services.unlocked.size();
    AchieveManager::UpdateAchievementsLogin();
    AchieveManager::UpdateAchievements();
    EXPECT_EQ(services.unlocked.size(), sent) << "a confirmed achievement is never sent again";
}

TEST_F(Achievements, TheStatusOnlyRisesAndAnEarnedOneIsNotTestedAgain) {
    Saving::setData(P::playerStat, "credit", "1");
    services.signedIn = true;
    AchieveManager::UpdateAchievement(14);
    ASSERT_EQ(AchieveManager::AchieveData()[14], '2');
    // The condition no longer holds, but a status that has reached 2 must neither fall back nor be
    // sent a second time.
    Saving::setData(P::playerStat, "credit", "0");
    AchieveManager::UpdateAchievement(14);  // the credits opened a second time
    AchieveManager::UpdateAchievements();
    EXPECT_EQ(AchieveManager::AchieveData()[14], '2');
    EXPECT_EQ(services.unlocked.size(), 1u);
}

TEST_F(Achievements, AMissingOrDamagedStatusStartsAsFifteenZeros) {
    auto& store = engine::platform::KeyValueStore::Main();
    // In turn: no stored status, one that is too short, one of the right length with a wrong
    // character, and one that is a digit too long.
    for (const char* stored : {"", "0120", "01x000000000000", "0000000000000000"}) {
        if (*stored)
            store.SetString(AchieveManager::kStoreKey, stored);
        else
            store.DeleteKey(AchieveManager::kStoreKey);
        AchieveManager::Prepare();
        EXPECT_EQ(AchieveManager::AchieveData(), std::string(15, '0')) << stored;
        // Prepare also writes the fresh status back, so the damaged text does not stay in the
        // store.
        EXPECT_EQ(store.GetString(AchieveManager::kStoreKey), std::string(15, '0')) << stored;
    }
    // A well-formed status must come through unchanged, or each start would wipe earned
    // achievements.
    store.SetString(AchieveManager::kStoreKey, "012000000000000");
    AchieveManager::Prepare();
    EXPECT_EQ(AchieveManager::AchieveData(), "012000000000000");
}

}  // namespace
