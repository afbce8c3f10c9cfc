// The track measure on the test hill: it never goes back, and running past the last path
// point leaves the track except during the first second of preparation.
#include "game/level/game_results.h"
#include "game/level/player_progress.h"
#include "tests/game/player/ride_fixture.h"

namespace ride_test {
namespace {

using game::level::GameResults;
using game::level::IngameFlow;
using game::level::PlayerProgress;

class Progress : public RideTest {
  protected:
    // The measure with the player on the line of the path points.
    float Measure(float z) const {
        return PlayerProgress::Instance->CalculatePosition(hill.On(z) + glm::vec3(0, 0.5f, 0));
    }
};

TEST_F(Progress, FallingBackShowsThePreviousValueThenMeasuresAfresh) {
    LoadHill(Hill{});
    RunFor(1.2);  // past the preparation
    PlayerProgress::Instance->isNewPos = true;
    Measure(hill.startZ);
    // Along the straight slope the measure is the path length from the start marker.
    const float at20 = Measure(20);
    EXPECT_NEAR(at20, 15 / std::cos(glm::radians(hill.slope)), 0.1f);
    struct Case {
        float z;
        bool fellBack;  // the previous value comes back and the next call starts over
    };
    const Case cases[] = {{12, true},  {12, false}, {40, false}, {39.5f, true}, {39.5f, false},
                          {90, false}, {88, true},  {88, false}, {95, false}};
    float last = at20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        const float m = Measure(c.z);
        const float straight = (c.z - hill.startZ) / std::cos(glm::radians(hill.slope));
        if (c.fellBack) {
            EXPECT_EQ(m, last);
            EXPECT_TRUE(PlayerProgress::Instance->isNewPos);
        } else {
            EXPECT_NEAR(m, straight, 0.1f);
        }
        last = m;
    }
    EXPECT_FALSE(IngameFlow::isFinished);
}

TEST_F(Progress, OverrunningTheLastPointFailsOnlyAfterThePreparation) {
    LoadHill(Hill{});
    const float beyond = hill.finishZ + 200;
    ASSERT_TRUE(PlayerProgress::Instance->isPrepare);
    PlayerProgress::Instance->isNewPos = true;
    EXPECT_EQ(Measure(beyond), 0.0f);
    EXPECT_FALSE(IngameFlow::isFinished);
    EXPECT_EQ(GameResults::current_result, GameResults::ResultStatus::unknown);

    RunFor(1.0);
    ASSERT_FALSE(PlayerProgress::Instance->isPrepare);
    PlayerProgress::Instance->isNewPos = true;
    EXPECT_EQ(Measure(beyond), 0.0f);
    EXPECT_TRUE(IngameFlow::isFinished);
    EXPECT_FALSE(GameResults::result);
    EXPECT_EQ(GameResults::current_result, GameResults::ResultStatus::road_out);
}

}  // namespace
}  // namespace ride_test
