// The details at work on the test hill: the spring's jump, the shield against a hit, rockets
// against a breakable and a crystal, the magnet's reach and the amplifier's slot order.
#include "game/abilities/equipped_effects.h"
#include "game/abilities/player_abil.h"
#include "game/abilities/triggered_abilities.h"
#include "game/track/break_script.h"
#include "game/track/items.h"
#include "tests/game/track/track_fixture.h"

namespace track_test {
namespace {

using game::abilities::PlayerAbil;
using game::abilities::PlayerAbil0;
using game::abilities::PlayerAbil4;
using game::abilities::PlayerActiv0;
using game::track::BreakScript;
using game::track::ItemCoin;
using game::track::ItemCrystal;

class Abilities : public TrackTest {
  protected:
    void Ride(const std::string& slots, const std::vector<Placed>& objects = {}) {
        Saving::setData(Saving::Player::player, "itemID", slots);
        LoadTrack(objects);
    }
    static void Value(int detail, const std::string& value) {
        Saving::setData(Saving::Player::equipValues, "eq" + std::to_string(detail), value);
    }
    static void Fire() {
        Hold(true, true);
        Step();
        Hold(false, false);
        ASSERT_EQ(PlayerAbil::firedCount, 1);
    }
};

TEST_F(Abilities, TheSpringThrowsTheSledgeOffTheGround) {
    Ride("0lll");
    RunFor(1);
    ASSERT_TRUE(Grounded());
    const float before = Pos().y;
    Fire();
    float highest = before;
    bool leftGround = false;
    for (int i = 0; i < 20; ++i) {
        Step();
        leftGround = leftGround || !Grounded();
        highest = std::max(highest, Pos().y - hill.HeightAt(Pos().z) + hill.HeightAt(0));
    }
    EXPECT_TRUE(leftGround);
    EXPECT_GT(highest - before, 0.5f) << "lifted well above the slope";
}

TEST_F(Abilities, TheShieldKeepsAHitFromTakingALifeWhileItLasts) {
    struct Case {
        const char* name;
        bool fire;
        int livesLost;
    } cases[] = {{"shielded", true, 0}, {"bare", false, 1}};
    for (const Case& c : cases) {
        Restart();
        Value(4, "1000,20");  // a drain tick a second: the shield outlasts the ride to the fence
        Ride("4lll", {{ObjectKind::Breakable, 12, 0, "fence"}});  // slow there: no speed protection
        SetLives(3);
        if (c.fire) Fire();
        EXPECT_EQ(PlayerAbil4::isProtected, false) << "on from the next physics step";
        RideTo(13);
        EXPECT_TRUE(First<BreakScript>()->IsBroken()) << c.name;
        EXPECT_EQ(LivesManager::lives, 3 - c.livesLost) << c.name;
    }
}

TEST_F(Abilities, TheShieldEndsWithTheBar) {
    Ride("4lll");
    Fire();
    Step();
    ASSERT_TRUE(PlayerAbil4::isProtected);
    RunFor(2.5);  // 34 drain ticks of 0.05 s, one per step at most
    EXPECT_FALSE(PlayerAbil4::isProtected);
}

TEST_F(Abilities, RocketsBreakABreakableAndACrystalAhead) {
    // Each rocket flies some 10 m ahead before it dips into the snow: rocket 1 from the left,
    // rocket 2 half a second later from the right.
    Ride("2lll", {{ObjectKind::Breakable, 13, -0.55f, "fence"}, {ObjectKind::Crystal, 14, 0.55f}});
    Fire();
    RunFor(1.5);
    ASSERT_LT(Pos().z, 10) << "the sledge itself is still short of them";
    EXPECT_TRUE(First<BreakScript>()->IsBroken());
    EXPECT_TRUE(First<ItemCrystal>()->IsTaken());
    EXPECT_EQ(LivesManager::lives, 3) << "a rocket's blast never hurts the sledge";
}

TEST_F(Abilities, TheShockwaveBreaksWhatStandsBesideTheSledge) {
    // The default strength 1 reaches a metre: the fence's edge is 0.6 m from the sledge's middle,
    // beyond the sledge's own side.
    for (bool fire : {false, true}) {
        Restart();
        Ride("3lll", {{ObjectKind::Breakable, 5, 1.4f, "fence"}});
        if (fire) Fire();
        RunFor(0.5);
        EXPECT_EQ(First<BreakScript>()->IsBroken(), fire);
        EXPECT_EQ(LivesManager::lives, 3) << "the blast never hurts the sledge";
    }
    EXPECT_FALSE(game::abilities::PlayerAbil3::Instance->impulse->col_boom->enabled())
        << "the blast stops once grown";
}

TEST_F(Abilities, TheMagnetPullsAGiftWithinItsRadiusOnly) {
    struct Case {
        const char* radius;
        bool pulled;
    } cases[] = {{"0.5", false}, {"4", true}};
    for (const Case& c : cases) {
        Restart();
        Value(5, c.radius);
        Ride("n5ll", {{ObjectKind::Coin, 30, 3}});
        RideTo(40);
        EXPECT_EQ(First<ItemCoin>()->IsTaken(), c.pulled) << "radius " << c.radius;
    }
}

TEST_F(Abilities, TheAmplifierCountsForWhatReadsAfterIt) {
    struct Case {
        const char* slots;
        float radius;
    } cases[] = {{"059n", 2}, {"095n", 2.3f}};
    for (const Case& c : cases) {
        Restart();
        Value(9, "15");
        Value(5, "2");
        Ride(c.slots);
        ASSERT_NE(PlayerAbil0::Instance, nullptr);
        EXPECT_FLOAT_EQ(PlayerAbil0::Instance->power, 3 * 1.15f) << c.slots;
        ASSERT_NE(PlayerActiv0::Instance, nullptr);
        EXPECT_NEAR(PlayerActiv0::Instance->col->radius(), c.radius, 1e-4f) << c.slots;
    }
}

TEST_F(Abilities, TheHintAtTheFirstCheckpointExplainsAFullBarOnTheFirstPassesOnly) {
    struct Case {
        const char* slots;
        int seen;
        bool shown;
    } cases[] = {{"0lll", 0, true}, {"4lll", 2, true}, {"0lll", 3, false}, {"2lll", 0, false}};
    for (const Case& c : cases) {
        Restart();
        auto& store = engine::platform::KeyValueStore::Main();
        store.SetInt("abilInfo", c.seen);
        Hill h;
        h.checkpointZ = {60};
        Saving::setData(Saving::Player::player, "itemID", c.slots);
        LoadTrack({}, h);
        RideTo(57);
        EXPECT_EQ(store.GetInt("abilInfo"), c.seen + (c.shown ? 1 : 0)) << c.slots << c.seen;
        EXPECT_EQ(Time::timeScale < 1, c.shown) << "the hint slows the run down";
    }
}

}  // namespace
}  // namespace track_test
