// The power bar on the test hill: it fires only full and only on both zones, refills over the
// detail's reload time, and a restart puts the power back where the rules say.
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/abilities/player_abil.h"
#include "game/abilities/triggered_abilities.h"
#include "game/core/record_values.h"
#include "tests/game/track/track_fixture.h"

namespace track_test {
namespace {

using game::abilities::PlayerAbil;
using game::abilities::PlayerAbil0;

class PowerBar : public TrackTest {
  protected:
    // Rides the hill with the given slots (and values of the triggered detail).
    void Ride(const std::string& slots, Hill h = Hill{}) {
        Saving::setData(Saving::Player::player, "itemID", slots);
        LoadTrack({}, h);
    }
    static PlayerAbil* Bar() { return PlayerAbil::Instance; }
    static void Release() { Hold(false, false); }
};

TEST_F(PowerBar, FiresOnlyFullAndOnlyOnBothZones) {
    Ride("0lll");
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(Bar()->IsArmed());
    Hold(true, false);
    Step(3);
    EXPECT_EQ(PlayerAbil::firedCount, 0) << "one zone only steers";
    Hold(true, true);
    Step();
    EXPECT_EQ(PlayerAbil::firedCount, 1);
    EXPECT_LT(Bar()->Power(), 100);
    Step(10);
    EXPECT_EQ(PlayerAbil::firedCount, 1) << "a double touch held fires once";
    Release();
    RunFor(2);
    Hold(true, true);
    Step(3);
    EXPECT_EQ(PlayerAbil::firedCount, 1) << "a refilling bar does not fire";
}

TEST_F(PowerBar, TheIndicatorShowsTheCarriedDetailAndItsPower) {
    LogCapture log;
    Ride("2lll");
    ASSERT_NE(Bar()->img_abil, nullptr);
    ASSERT_NE(Bar()->text_power, nullptr);
    EXPECT_EQ(Bar()->img_abil->sprite, engine::ui::Sprites::Find("abil_2"));
    EXPECT_EQ(Bar()->text_power->text(), "100%");
    Hold(true, true);
    Step();
    Release();
    EXPECT_EQ(Bar()->text_power->text(), std::to_string(Bar()->Power()) + "%");
    EXPECT_FALSE(log.Contains("has no")) << "the screen file has every element the bar binds";
}

TEST_F(PowerBar, WithoutATriggeredDetailNothingFires) {
    Ride("nlll");
    ASSERT_NE(Bar(), nullptr);
    EXPECT_FALSE(Bar()->IsArmed());
    Hold(true, true);
    Step(5);
    EXPECT_EQ(PlayerAbil::firedCount, 0);
    EXPECT_EQ(Bar()->abilID, -1);
}

TEST_F(PowerBar, RefillsFromEmptyOverTheReloadTime) {
    Ride("0lll");
    Bar()->int_power = 0;
    Bar()->InvokeUpPower(18);
    const double start = Time::time;
    RunUntil([] { return Bar()->IsArmed() && Bar()->Power() == 100; }, 25);
    EXPECT_NEAR(Time::time - start, 18, 0.15);
}

TEST_F(PowerBar, AnEnergyPickupDuringARefillCompletesItAtTheNextTick) {
    Ride("0lll");
    Hold(true, true);
    Step();
    Release();
    RunFor(1.5);  // the drain hands over to the refill after 1 s
    ASSERT_FALSE(Bar()->IsArmed());
    Bar()->RestartStart();
    RunFor(0.3);
    EXPECT_TRUE(Bar()->IsArmed());
    EXPECT_EQ(Bar()->Power(), 100);
}

TEST_F(PowerBar, ARestartAtACheckpointReturnsItsPowerAndOneFromTheStartFillsTheBar) {
    Hill h;
    h.checkpointZ = {60};  // its sphere (half the hill's width) is entered 20 m down
    Saving::setData(Saving::Player::equipValues, "eq0", "3,100");  // still refilling there
    Ride("0lll", h);
    Hold(true, true);
    Step();
    Release();
    RideTo(30);
    ASSERT_EQ(game::core::IngameRecord::StartPos(), 1) << "the checkpoint was passed";
    const int saved = Bar()->int_powerSaved;
    ASSERT_LT(saved, 100) << "the checkpoint came while the bar refilled";
    RunFor(1);
    game::level::IngameFlow::Instance->RestartAction();
    EXPECT_EQ(Bar()->Power(), saved);
    game::level::IngameFlow::Instance->RestartStart();
    EXPECT_EQ(Bar()->Power(), 100);
    EXPECT_TRUE(Bar()->IsArmed());
}

}  // namespace
}  // namespace track_test
