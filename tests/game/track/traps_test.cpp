// Ice traps on the test hill: raised by their trigger, shattering on a hit or by themselves
// 15 s after they rose, and lowered again by a restart.
#include "game/track/trap_ice.h"
#include "tests/game/track/track_fixture.h"

namespace track_test {
namespace {

using game::track::TrapIce;

using Traps = TrackTest;

TEST_F(Traps, AnIceTrapNobodyTouchesShattersFifteenSecondsAfterItRose) {
    LoadTrack({{ObjectKind::IceTrap, 40, 8}});
    TrapIce* trap = First<TrapIce>();
    EXPECT_FALSE(trap->isOpened);
    RunUntil([trap] { return trap->isOpened; }, 10);
    ASSERT_TRUE(trap->isOpened) << "its trigger raised it";
    EXPECT_TRUE(trap->coll->enabled());
    RunFor(14.5);
    EXPECT_TRUE(trap->coll->enabled()) << "still standing at 14.5 s";
    RunFor(1);
    EXPECT_FALSE(trap->coll->enabled()) << "shattered after 15 s";
    game::level::RestoreManager::Restore();
    EXPECT_FALSE(trap->isOpened);
    EXPECT_TRUE(trap->coll->enabled());
}

TEST_F(Traps, TheSledgeRunningIntoARaisedTrapShattersItAndLosesALife) {
    Hill gentle;
    gentle.slope = 4;  // slow enough not to be speed-protected
    LoadTrack({{ObjectKind::IceTrap, 15}}, gentle);
    const int lives = LivesManager::lives;
    RideTo(17);
    TrapIce* trap = First<TrapIce>();
    EXPECT_TRUE(trap->isOpened);
    EXPECT_FALSE(trap->coll->enabled());
    ASSERT_FALSE(PlayerFlow::isProtected);
    EXPECT_EQ(LivesManager::lives, lives - 1);
    EXPECT_FALSE(PlayerFlow::isPlayerBreak);
}

TEST_F(Traps, ALoweredTrapIgnoresWhatPassesThroughIt) {
    LoadTrack({{ObjectKind::IceTrap, 200}});
    TrapIce* trap = First<TrapIce>();
    GameObject* rocket = Toucher("Untagged", 0.5f, false);
    MoveTo(rocket, trap->transform().position() + glm::vec3(0, 0.8f, 0));
    Step(3);
    EXPECT_FALSE(trap->isOpened);
    EXPECT_TRUE(trap->coll->enabled());
}

}  // namespace
}  // namespace track_test
