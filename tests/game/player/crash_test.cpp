// Crashes on the test hill: which recorded pose the rewind picks, what the sensor ignores,
// and the crash that costs the last life.
#include "game/economy/lives_manager.h"
#include "game/level/game_results.h"
#include "tests/game/player/ride_fixture.h"

namespace ride_test {
namespace {

using game::economy::LivesManager;
using game::level::GameResults;
using game::level::IngameFlow;

// Checks what one sensor contact does to the sledge's pose, the recorded path, the lives and the
// run's result. One test lets the sledge ride into a block; the others hand the ground's collider
// straight to OnSensorContact, so the outcome can be read without stepping the physics. The
// helpers use the running player and the fixture's hill, so LoadHill must come before them. Lives,
// crash count and results are static, which is why a table of cases needs a Restart for each one.
class Crash : public RideTest {
  protected:
    // Found by name: BuildStretch gives the ground object its stretch's tag as its name, so this
    // needs a hill with a snow stretch.
    static engine::physics::Collider& Ground() {
        return *GameObject::Find("ground_snow")->GetComponent<MeshCollider>();
    }
    // Moves the body and the transform together, so code reading either one sees the new place
    // before the next physics step.
    static void PlaceAt(const glm::vec3& p) {
        Body()->SetPosition(p);
        Flow()->transform().SetPosition(p);
    }
    // A tall block across the run's line at z, solid on the obstacles' layer or a trigger.
    BoxCollider* Block(float z, bool trigger) {
        GameObject* o = GameObject::Create(trigger ? "pickup" : "rock");
        o->SetLayer(22);
        // The box is 2 m tall and its centre is lifted 1 m, so its base rests on the slope.
        o->transform().SetPositionAndRotation(hill.On(z) + glm::vec3(0, 1, 0), hill.Tilt());
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({hill.width, 2, 0.5f});  // wall to wall
        box->SetIsTrigger(trigger);
        return box;
    }
};

TEST_F(Crash, RewindPicksTheLastEntryAtLeastOneAndAHalfMetresBack) {
    struct Case {
        float past;  // metres beyond the last entry when the sledge crashes
        int chosen;
    };
    // The entries lie at z 20, 21 and 22. A crash at 23 is 1 m from the last and 2 m from the one
    // before, so entry 1 is chosen; at 23.5 the last is exactly 1.5 m back and counts. At 22 only
    // entry 0 is far enough.
    const Case cases[] = {{1.0f, 1}, {1.49f, 1}, {1.5f, 2}, {2.0f, 2}, {0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.past);
        Restart();
        LoadHill(Hill{});
        Step(2);
        const glm::quat r = hill.Tilt();
        Flow()->PlayerPathPos = {{0, 0, 20}, {0, 0, 21}, {0, 0, 22}};
        Flow()->PlayerPathRot = {r, r, r};
        Flow()->PathID = 3;
        PlaceAt({0, 0, 22 + c.past});
        Flow()->OnSensorContact(Ground());
        EXPECT_EQ(LivesManager::lives, 2);
        EXPECT_EQ(Flow()->RestoreID, c.chosen);
        EXPECT_LT(glm::distance(Pos(), glm::vec3(0, 0.15f, 20.0f + c.chosen)), 1e-4f);
        // Riding resumes without the chosen entry, so the next crash goes further back.
        EXPECT_EQ(Flow()->PlayerPathPos.size(), static_cast<size_t>(c.chosen));
        EXPECT_EQ(Flow()->PlayerPathRot.size(), static_cast<size_t>(c.chosen));
        EXPECT_EQ(Flow()->PathID, c.chosen);
    }
}

TEST_F(Crash, ImmediateSecondCrashesWalkBackToTheStart) {
    LoadHill(Hill{});
    Step(2);
    const glm::quat r = hill.Tilt();
    Flow()->PlayerPathPos = {{0, 0, 20}, {0, 0, 21}, {0, 0, 22}};
    Flow()->PlayerPathRot = {r, r, r};
    PlaceAt({0, 0, 23});
    Flow()->OnSensorContact(Ground());
    ASSERT_EQ(Flow()->RestoreID, 1);
    // Six steps of 0.033 s make 0.198 s; four would make only 0.132 s and the second contact would
    // come too early.
    Step(6);  // the sensor re-arms after 0.15 s
    Flow()->OnSensorContact(Ground());
    EXPECT_EQ(Flow()->RestoreID, 0);
    EXPECT_LT(glm::distance(Pos(), glm::vec3(0, 0.15f, 20)), 1e-4f);
    EXPECT_TRUE(Flow()->PlayerPathPos.empty());
    EXPECT_EQ(LivesManager::lives, 1);
}

TEST_F(Crash, AirborneCrashRewindsToAGroundedPose) {
    LoadHill(Hill{});
    RunFor(3.6);
    const size_t recorded = Flow()->PlayerPathPos.size();
    ASSERT_GE(recorded, 3u);
    // Twelve metres up keeps the sledge off the ground for the whole wait; the isFly check below
    // proves it, otherwise an unchanged count would mean nothing.
    PlaceAt(Pos() + glm::vec3(0, 12, 0));
    RunFor(2);
    ASSERT_TRUE(Flow()->isFly);
    EXPECT_EQ(Flow()->PlayerPathPos.size(), recorded) << "an airborne pose was recorded";
    for (const glm::vec3& p : Flow()->PlayerPathPos)
        EXPECT_NEAR(p.y, hill.HeightAt(p.z), 0.5f) << "entry at z " << p.z;

    Flow()->OnSensorContact(Ground());
    const glm::vec3 at = Pos();
    EXPECT_NEAR(at.y, hill.HeightAt(at.z) + 0.15f, 0.5f);
    // The rewind clears the contact count, so Grounded() half a second later shows that the sledge
    // really landed again.
    EXPECT_EQ(Flow()->colision_index, 0);
    EXPECT_TRUE(Flow()->IsSaveMode());
    RunFor(0.5);
    EXPECT_TRUE(Grounded());
}

TEST_F(Crash, ThePhysicalSensorCrashesOnSolidsOnly) {
    LoadHill(Hill{});
    Block(20, true);
    BoxCollider* rock = Block(35, false);
    RunUntil([] { return Pos().z > 25; }, 20);
    ASSERT_GT(Pos().z, 25.0f) << "stopped at the trigger";
    EXPECT_EQ(IngameFlow::crashCount, 0);
    EXPECT_EQ(LivesManager::lives, 3);

    RunUntil([] { return IngameFlow::crashCount > 0; }, 20);
    ASSERT_EQ(IngameFlow::crashCount, 1) << "the rock did not crash the sledge";
    EXPECT_EQ(LivesManager::lives, 2);
    // The rock stands at z 35, so the sledge must be behind 34: moved back, not left against the
    // rock's face.
    EXPECT_LT(Pos().z, rock->transform().position().z - 1);
    EXPECT_FALSE(PlayerFlow::isPlayerBreak);
    EXPECT_FALSE(IngameFlow::isFinished);
}

TEST_F(Crash, AfterTheFinishTheSensorIsIgnored) {
    Hill h;
    h.finishZ = 25;
    LoadHill(h);
    RunUntil([] { return IngameFlow::IsFinished(); }, 20);
    ASSERT_TRUE(IngameFlow::IsFinished());
    EXPECT_TRUE(GameResults::result);
    EXPECT_EQ(GameResults::current_result, GameResults::ResultStatus::unknown);
    Flow()->OnSensorContact(Ground());
    EXPECT_EQ(IngameFlow::crashCount, 0);
    EXPECT_EQ(LivesManager::lives, 3);
    // Still unknown rather than fail: a late contact must not turn a won run into a lost one.
    EXPECT_EQ(GameResults::current_result, GameResults::ResultStatus::unknown);
}

TEST_F(Crash, TheLastLifeEndsTheRunAsFailed) {
    // Written before the hill loads, so that the run starts with one life instead of three.
    Saving::setData(Saving::Player::player, "livesBUY", "1");
    LoadHill(Hill{});
    ASSERT_EQ(LivesManager::lives, 1);
    RunFor(2);
    Flow()->OnSensorContact(Ground());
    EXPECT_EQ(LivesManager::lives, 0);
    EXPECT_TRUE(IngameFlow::isFinished);
    EXPECT_TRUE(PlayerFlow::isPlayerBreak);
    EXPECT_FALSE(GameResults::result);
    EXPECT_EQ(GameResults::current_result, GameResults::ResultStatus::fail);
    RunFor(3);
    // LoadHill made sure the body was not kinematic at the start, so this state comes from the
    // crash.
    EXPECT_TRUE(Body()->isKinematic()) << "the crashed sledge did not come to rest";
}

}  // namespace
}  // namespace ride_test
