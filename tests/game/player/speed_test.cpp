// The base drive and the protection threshold from difficulty and level tier, and the
// protection state at its threshold.
#include "engine/render/particle_system.h"
#include "tests/game/player/ride_fixture.h"

namespace ride_test {
namespace {

// Checks the base drive and the protection threshold that loading a hill sets, then the protection
// switch itself. The first two tests pick a level and game data with SetRun() before LoadHill()
// and read the results from Flow(). The last one fixes the threshold by hand and drives the body's
// speed across it.
class Speed : public RideTest {};

TEST_F(Speed, DriveAndThresholdFollowDifficultyAndTier) {
    struct Case {
        const char *lvl, *gameData;
        float drive, threshold;
    };
    // One tier is worth 2.5 of drive and 0.06 of threshold: difficulty 2 gives 180 and 6.55 at
    // tier 0 in the last row, 182.5 and 6.61 at tier 1 in the first.
    const Case cases[] = {
        {"01140", "02", 182.5f, 6.61f},  // tier 1
        {"01270", "01", 175.0f, 6.42f},  // tier 2
        {"01000", "03", 195.0f, 7.0f},   // tier 0
        {"03040", "32", 180.0f, 6.55f},  // the mode does not matter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lvl);
        Restart();
        SetRun(c.lvl, c.gameData);
        LoadHill(Hill{});
        EXPECT_FLOAT_EQ(Flow()->speed_normal, c.drive);
        EXPECT_FLOAT_EQ(Flow()->speed, c.drive);
        EXPECT_NEAR(Flow()->speed_protect, c.threshold, 1e-4f);
    }
}

TEST_F(Speed, ACupRunIgnoresTheTierDigit) {
    SetRun("01270", "03");
    LoadHill(Hill{});
    ASSERT_FLOAT_EQ(Flow()->speed_normal, 195 + 2 * 2.5f);
    game::level::GameInfo::isCup = true;
    // The cup flag was set after the hill had loaded, so startMove() must run again to work the
    // values out anew.
    Flow()->startMove();
    EXPECT_FLOAT_EQ(Flow()->speed_normal, 195.0f);
    EXPECT_NEAR(Flow()->speed_protect, 7.0f, 1e-5f);
}

TEST_F(Speed, ProtectionNeedsMoreThanTheThreshold) {
    LoadHill(Hill{});
    Flow()->speed_protect = 6.5f;
    struct Case {
        float speed;
        bool protectedAfter;
    };
    // Protection needs strictly more than 6.5, and the second 6.5 row, run while protected, shows
    // that it ends there too.
    const Case cases[] = {{6.5f, false}, {6.51f, true}, {6.5f, false}, {9.0f, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Body()->SetVelocity({0, 0, c.speed});
        Engine::RunFixedStep();
        EXPECT_EQ(PlayerFlow::isProtected, c.protectedAfter);
        EXPECT_EQ(Flow()->rig.trail_protect->isEmitting(), c.protectedAfter);
    }
}

}  // namespace
}  // namespace ride_test
