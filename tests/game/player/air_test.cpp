// Take-offs and landings on the test hill: flight time, the landing thump and puff, the
// flight counter, and contacts with two pieces of ground at once.
#include "engine/physics/collision.h"
#include "engine/render/particle_system.h"
#include "game/level/game_results.h"
#include "tests/game/player/ride_fixture.h"

namespace ride_test {
namespace {

using engine::physics::Collision;
using game::level::PlayerStat;

// Drives the sledge's flight state in two ways: by letting the physics carry it over a built hill,
// and by handing made-up contacts to OnCollisionEnter and OnCollisionExit. Leaving the last
// contact starts a flight, and the next contact ends it, books its whole seconds in
// PlayerStat::flyCount and may play the puff. The counter and the puff keep their state between
// landings, so the tests clear them before the landing they measure.
class Air : public RideTest {
  protected:
    static Collision Touch(const std::string& tag) {
        GameObject* ground = GameObject::Find(tag);
        Collision c;
        c.gameObject = ground;
        c.collider = ground ? ground->GetComponent<MeshCollider>() : nullptr;
        return c;
    }
    static engine::render::ParticleSystem* Puff() { return Flow()->rig.particle_down; }
};

// The puff needs more than 0.35 seconds in the air; exactly 0.35 stays silent. Seconds are cut and
// not rounded: 0.99 books 0 and 2.7 books 2.
TEST_F(Air, LandingAfterAShortHopIsSilentAndLongFlightsCountWholeSeconds) {
    struct Case {
        float airTime;
        bool puff;
        int flySeconds;
    };
    const Case cases[] = {{0.2f, false, 0}, {0.35f, false, 0}, {0.36f, true, 0},
                          {0.99f, true, 0}, {1.0f, true, 1},   {2.7f, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.airTime);
        Restart();
        LoadHill(Hill{});
        RunUntil([] { return Grounded(); }, 2);
        ASSERT_TRUE(Grounded());
        // Settling on the hill may itself have set off the puff, so it is stopped and cleared
        // before the made-up flight.
        Puff()->Stop(true, engine::render::StopBehavior::StopEmittingAndClear);
        PlayerStat::flyCount = 0;
        Flow()->isFly = true;
        Flow()->inAirTime = c.airTime;
        Flow()->OnCollisionEnter(Touch("ground_snow"));
        EXPECT_FALSE(Flow()->isFly);
        EXPECT_EQ(Puff()->isPlaying(), c.puff);
        EXPECT_EQ(PlayerStat::flyCount, c.flySeconds);
    }
}

TEST_F(Air, RidingOffALedgeFliesAndTheLandingBooksTheFlight) {
    Hill h;
    h.stretches = {{"ground_snow", -20, 30}, {"ground_snow", 30, 400, 6}};
    LoadHill(h);
    PlayerStat::flyCount = 0;
    RunUntil([] { return Flow()->isFly; }, 20);
    ASSERT_TRUE(Flow()->isFly) << "never left the upper slope";
    // The stretches meet at z 30, so a take-off before 28 would be a bounce on the slope and not
    // the ledge.
    EXPECT_GT(Pos().z, 28.0f);
    EXPECT_EQ(Flow()->angle_acceleration, 0.0f);
    Puff()->Stop(true, engine::render::StopBehavior::StopEmittingAndClear);

    RunUntil([] { return Grounded(); }, 10);
    ASSERT_TRUE(Grounded()) << "never landed";
    // The air time still holds its value after landing; it goes back to 0 at the next take-off.
    const float flight = Flow()->inAirTime;
    EXPECT_GT(flight, 1.0f);
    EXPECT_EQ(PlayerStat::flyCount, static_cast<int>(flight));
    EXPECT_TRUE(Puff()->isPlaying());
    EXPECT_EQ(Flow()->angle_acceleration, PlayerFlow::angleSpeed);
}

TEST_F(Air, LeavingOneOfTwoContactsIsNoTakeOff) {
    Hill h;
    h.stretches = {{"ground_snow", -20, 400}, {"ground_ice", -20, 400}};
    LoadHill(h);
    RunUntil([] { return Grounded(); }, 2);
    ASSERT_TRUE(Grounded());
    // Whatever the physics reported, now the sledge touches exactly the snow and the ice.
    Flow()->colision_index = 0;
    // The counters are cleared together, so each surface has exactly one contact after the two
    // calls below. No physics step runs from here on, which keeps the counts exact.
    Flow()->enterSnow_index = Flow()->enterIce_index = 0;
    Flow()->OnCollisionEnter(Touch("ground_snow"));
    Flow()->OnCollisionEnter(Touch("ground_ice"));
    ASSERT_EQ(Flow()->colision_index, 2);

    // The snow flag drops at once, but one contact remains, so the sledge can still turn.
    Flow()->OnCollisionExit(Touch("ground_snow"));
    EXPECT_EQ(Flow()->colision_index, 1);
    EXPECT_FALSE(Flow()->isFly);
    EXPECT_FALSE(Flow()->isSnow);
    EXPECT_TRUE(Flow()->isIce);
    EXPECT_EQ(Flow()->angle_acceleration, PlayerFlow::angleSpeed);

    // Only the exit that brings the count to 0 starts the flight, with turning off, the fall
    // values set and the air time at zero.
    Flow()->OnCollisionExit(Touch("ground_ice"));
    EXPECT_EQ(Flow()->colision_index, 0);
    EXPECT_TRUE(Flow()->isFly);
    EXPECT_FALSE(Flow()->isIce);
    EXPECT_EQ(Flow()->angle_acceleration, 0.0f);
    EXPECT_EQ(Flow()->down_speed, 10.0f);
    EXPECT_EQ(Flow()->down_rotate, 3.0f);
    EXPECT_EQ(Flow()->inAirTime, 0.0f);
}

TEST_F(Air, CrossingTheSeamOfTwoGroundPiecesNeverStartsAFlight) {
    Hill h;
    h.stretches = {{"ground_snow", -20, 25}, {"ground_snow", 25, 400}};
    LoadHill(h);
    int most = 0;
    // Rides 10 units past the seam at z 25; the time limit ends the loop if the sledge gets stuck.
    while (Pos().z < 35 && SinceStart() < 20) {
        Step();
        most = std::max(most, Flow()->colision_index);
        // The first stretch is left out, as the sledge may still be settling onto the ground
        // there.
        if (Pos().z > 15) {
            ASSERT_FALSE(Flow()->isFly) << "took off at z " << Pos().z;
        }
    }
    ASSERT_GE(Pos().z, 35.0f);
    // Without a moment on both pieces at once, the ride would prove nothing about the seam.
    EXPECT_EQ(most, 2) << "the sledge never touched both pieces";
}

}  // namespace
}  // namespace ride_test
