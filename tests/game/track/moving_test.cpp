// Moving scenery on the test hill: a rolling object started by its trigger rolls, hurts the
// sledge it meets unless protected and shatters, or shatters by itself after 6 s; a restart
// sets it back.
#include "game/track/moving.h"
#include "engine/anim/animator.h"
#include "engine/anim/path_follower.h"
#include "tests/game/track/track_fixture.h"

namespace track_test {
namespace {

using game::track::CarMove;
using game::track::DynamicMove;
using game::track::People;

using Moving = TrackTest;

TEST_F(Moving, ARollingObjectNobodyMeetsRollsAndBreaksBySixSeconds) {
    LoadTrack({{ObjectKind::Rolling, 45, -25, "snowball"}});
    DynamicMove* ball = First<DynamicMove>();
    RunUntil([ball] { return ball->isRun; }, 10);
    ASSERT_TRUE(ball->isRun) << "its trigger on the run's line started it";
    const glm::vec3 from = ball->transform().position();
    RunFor(3);
    EXPECT_GT(glm::distance(ball->transform().position(), from), 3) << "it rolls";
    RunFor(3.1);
    EXPECT_FALSE(ball->isRun) << "broken after 6 s";
    EXPECT_FALSE(ball->col->enabled());
    game::level::RestoreManager::Restore();
    EXPECT_LT(glm::distance(ball->transform().position(), ball->initPos), 1e-3f);
    EXPECT_TRUE(ball->col->enabled() && ball->col_trigger->enabled());
}

// The sledge that a rolling object meets loses a life unless it is fast enough to be protected
// or shielded; the object shatters either way and the run goes on.
TEST_F(Moving, ARollingObjectThatMeetsTheSledgeShattersAndCostsALifeUnlessProtected) {
    const struct {
        const char* name;
        float z;  // its trigger 10 m before: close to the start the sledge is slow
        bool shielded, speedProtected;
        int livesLost;
    } cases[] = {{"unprotected", 16, false, false, 1},
                 {"speed-protected", 50, false, true, 0},
                 {"shielded", 16, true, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        LoadTrack({{ObjectKind::Rolling, c.z, -25, "snowball"}});
        const int lives = LivesManager::lives;
        game::abilities::PlayerAbil4::isProtected = c.shielded;
        DynamicMove* ball = First<DynamicMove>();
        RunUntil([ball] { return ball->isRun; }, 10);
        ASSERT_TRUE(ball->isRun);
        EXPECT_EQ(PlayerFlow::isProtected, c.speedProtected);
        // Rolled into the sledge's way, just ahead of it.
        const glm::vec3 ahead = Pos() + glm::vec3(0, -0.5f, 1.5f);
        ball->rb->SetPosition(ahead);
        ball->transform().SetPosition(ahead);
        RunUntil([ball] { return !ball->isRun; }, 2);
        EXPECT_FALSE(ball->isRun) << "it shattered on the sledge";
        EXPECT_LT(ball->timer, game::track::DynamicMove::lifeTime) << "before its 6 s were up";
        EXPECT_EQ(LivesManager::lives, lives - c.livesLost);
        EXPECT_FALSE(PlayerFlow::isPlayerBreak) << "the run goes on";
    }
}

TEST_F(Moving, APathVehicleTriggeredTwiceDrivesOnceAndAgainAfterARestart) {
    LoadTrack({});
    GameObject* mover = GameObject::Create("PathFollower");
    auto* follower = mover->AddComponent<engine::anim::PathFollower>();
    follower->speed = 15;
    follower->SetPoints({hill.On(100, -30), hill.On(100, 30)});
    auto* car = GameObject::Create("CarMove", &mover->transform())->AddComponent<CarMove>();
    using game::level::RestoreManager;
    car->Begin();
    RunFor(1);
    const float driven = follower->distance();
    car->Begin();  // its trigger again, while it drives
    RunFor(0.1);
    EXPECT_GT(follower->distance(), driven) << "it drives on, not from the start again";
    EXPECT_EQ(RestoreManager::Count(RestoreManager::Kind::carMoves), 1u);
    RunFor(5);
    EXPECT_FALSE(follower->isFollowing()) << "it has arrived";
    car->Begin();
    EXPECT_FALSE(follower->isFollowing()) << "once per run";
    RestoreManager::Restore();
    EXPECT_EQ(follower->distance(), 0);
    EXPECT_LT(glm::distance(mover->transform().position(), hill.On(100, -30)), 1e-3f);
    car->Begin();
    EXPECT_TRUE(follower->isFollowing()) << "after a restart it drives again";
}

TEST_F(Moving, ASpectatorOutOfViewDoesNotAnimateAndWavesWhenPassed) {
    // One ahead of the sledge, in the camera's view, and one far behind it.
    LoadTrack({{ObjectKind::Spectator, 40, 9}, {ObjectKind::Spectator, -15, 9}});
    Step(3);
    auto fans = FindAll<People>();
    ASSERT_EQ(fans.size(), 2u);
    EXPECT_TRUE(fans[0]->anim->enabled()) << "seen: it sways";
    EXPECT_FALSE(fans[1]->anim->enabled()) << "out of view: still";
    RunUntil([&] { return fans[0]->anim->GetCurrentState(1).name == "hand"; }, 10);
    EXPECT_EQ(fans[0]->anim->GetCurrentState(1).name, "hand") << "its trigger made it wave";
    fans[1]->SetEnabled(false);
    EXPECT_TRUE(fans[1]->anim->enabled()) << "no longer watched, it is left animating";
}

}  // namespace
}  // namespace track_test
