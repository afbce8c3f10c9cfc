// Steering on the test hill: the yaw lock after a start, both buttons, level tilt, ice.
#include "engine/input/input.h"
#include "tests/game/player/ride_fixture.h"

namespace ride_test {
namespace {

// Steers right for a while, then holds `left`/`right` and records the yaw and side-push
// accumulators and where the sledge ends up.
struct Trace {
    std::vector<float> steps, pushes;
    glm::vec3 end{0};
};

class Steering : public RideTest {
  protected:
    Trace SteerThen(bool left, bool right) {
        Trace out;
        RunFor(3);  // past the yaw lock, riding on snow
        Hold(false, true);
        Step(10);
        Hold(left, right);
        for (int i = 0; i < 20; ++i) {
            Step();
            out.steps.push_back(Flow()->rotate_step);
            out.pushes.push_back(Flow()->rotate_speed);
        }
        out.end = Pos();
        return out;
    }
};

TEST_F(Steering, YawStaysLockedInTheAirUntilTheFirstGroundContact) {
    Hill h;
    h.startLift = 2.5f;
    LoadHill(h);
    Hold(false, true);
    int airSteps = 0;
    while (!Grounded() && SinceStart() < 2) {
        Step();
        if (Grounded()) break;
        ++airSteps;
        ASSERT_EQ(Flow()->rotate_step_max, 0.0f);
        ASSERT_EQ(Flow()->rotate_step, 0.0f) << "yaw built up in the air after " << airSteps;
        EXPECT_NEAR(Body()->angularVelocity().y, 0.0f, 1e-3f);
    }
    ASSERT_TRUE(Grounded()) << "the sledge never landed";
    ASSERT_GT(airSteps, 5);
    // The side push worked all along.
    EXPECT_GT(Flow()->rotate_speed, 0.0f);
    EXPECT_GT(Body()->velocity().x, 0.05f);

    Step(3);
    EXPECT_EQ(Flow()->rotate_step_max, Flow()->rotate_step_max_const);
    EXPECT_GT(Flow()->rotate_step, 0.0f);
}

TEST_F(Steering, YawUnlocksAfterTwoAndAHalfSecondsWithoutContact) {
    Hill h;
    h.startLift = 60;  // far above the slope: no contact for seconds
    LoadHill(h);
    Hold(false, true);
    RunUntil([&] { return SinceStart() >= 2.4; }, 3);
    ASSERT_FALSE(Grounded());
    EXPECT_EQ(Flow()->rotate_step_max, 0.0f);
    EXPECT_EQ(Flow()->rotate_step, 0.0f);
    EXPECT_GT(Flow()->rotate_speed, 0.0f);

    RunUntil([&] { return SinceStart() >= 2.6; }, 1);
    ASSERT_FALSE(Grounded());
    EXPECT_EQ(Flow()->rotate_step_max, Flow()->rotate_step_max_const);
    EXPECT_GT(Flow()->rotate_step, 0.0f);
}

TEST_F(Steering, BothButtonsHeldSteerLikeNone) {
    LoadHill(Hill{});
    const Trace none = SteerThen(false, false);
    Restart();
    LoadHill(Hill{});
    const Trace both = SteerThen(true, true);
    Restart();
    LoadHill(Hill{});
    const Trace rightOnly = SteerThen(false, true);

    EXPECT_EQ(both.steps, none.steps);
    EXPECT_EQ(both.pushes, none.pushes);
    EXPECT_EQ(both.end, none.end);
    // Not steering decays the yaw by 3.5 a step and lets it swing around zero.
    EXPECT_FLOAT_EQ(none.steps[1] - none.steps[0], -Flow()->rotate_step_off);
    EXPECT_NE(rightOnly.end, none.end);
}

TEST_F(Steering, TiltSchemeLevelTiltKeepsTheAccumulators) {
    struct Case {
        float sideways;  // g
        float step, push;
    };
    // From step 7 and push -5: tilt +0.4 (left) subtracts, then scales by 0.4.
    const Case cases[] = {{0.0f, 7.0f, -5.0f},
                          {-0.1f, (7 - 3) * 0.4f, (-5 - 2) * 0.4f},
                          {0.1f, (7 + 3) * 0.4f, (-5 + 2) * 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sideways);
        Restart();
        LoadHill(Hill{});
        RunFor(3);
        Flow()->isTiltScreen = true;
        engine::input::Input::InjectAcceleration({c.sideways, -1, 0});
        Step();  // the reading takes effect
        Flow()->rotate_step = 7;
        Flow()->rotate_speed = -5;
        Step();
        EXPECT_NEAR(Flow()->rotate_step, c.step, 1e-5f);
        EXPECT_NEAR(Flow()->rotate_speed, c.push, 1e-5f);
    }
}

TEST_F(Steering, IceWithoutTheGripBarelyGrowsButDecaysAsUsual) {
    Hill h;
    h.stretches = {{"ground_ice", -20, 12}, {"ground_snow", 12, 400}};
    LoadHill(h);
    RunUntil([] { return Grounded(); }, 1);
    ASSERT_TRUE(Flow()->isIce);
    EXPECT_NEAR(Flow()->rotate_step_add, 0.03f, 1e-6f);
    EXPECT_NEAR(Flow()->rotate_speed_add, 0.02f, 1e-6f);

    Hold(false, true);
    for (int i = 0; i < 10; ++i) {
        Step();
        ASSERT_TRUE(Grounded() && Flow()->isIce) << "left the ice at step " << i;
    }
    EXPECT_NEAR(Flow()->rotate_step, 0.3f, 1e-4f);
    EXPECT_NEAR(Flow()->rotate_speed, 0.2f, 1e-4f);

    Hold(false, false);
    Step();
    EXPECT_EQ(Flow()->rotate_step_off, 3.5f);
    EXPECT_EQ(Flow()->rotate_speed_off, 1.3f);
    EXPECT_NEAR(Flow()->rotate_step, 0.3f - 3.5f, 1e-4f);
    EXPECT_NEAR(Flow()->rotate_speed, 0.2f - 1.3f, 1e-4f);

    // Riding off the ice onto snow gives the full grip back.
    RunUntil([] { return Pos().z > 16; }, 30);
    ASSERT_GT(Pos().z, 16.0f);
    EXPECT_FALSE(Flow()->isIce);
    EXPECT_TRUE(Flow()->isSnow);
    EXPECT_EQ(Flow()->rotate_step_add, 3.0f);
    EXPECT_EQ(Flow()->rotate_speed_add, 2.0f);
}

}  // namespace
}  // namespace ride_test
