// Moving scenery on the test hill: a rolling object started by its trigger rolls, hurts the
// sledge it meets unless protected and shatters, or shatters by itself after 6 s; a restart
// sets it back. Vehicles drive once per trigger, animals run only while seen, spectators sway
// only while seen.
#include "game/track/moving.h"
#include "engine/anim/animator.h"
#include "engine/anim/path_follower.h"
#include "engine/render/particle_system.h"
#include "tests/game/track/track_fixture.h"

namespace track_test {
namespace {

using game::track::AnimalMove;
using game::track::AnimalMoveVis;
using game::track::CarMove;
using game::track::DynamicMove;
using game::track::objectMove;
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

// A snowmobile crossing from the side: it drives straight along its own forward axis from its
// trigger for stopTime seconds (a second trigger meanwhile changes nothing), stands, and
// restartTime seconds later is back at its start with its trigger on again.
TEST_F(Moving, APassingVehicleDrivesItsTimeOnceThenComesBackToItsStart) {
    LoadTrack({});
    GameObject* o = GameObject::Create("objectMove");
    o->transform().SetPositionAndRotation(hill.On(100, -20),
                                          glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    GameObject* trigger = GameObject::Create("objectMoveTrigger", &o->transform());
    trigger->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* v = o->AddComponent<objectMove>();
    const glm::vec3 start = o->transform().position();
    const float speed = v->moveSpeed;
    v->Go();
    RunFor(1);
    EXPECT_NEAR(o->transform().position().x - start.x, speed, 1.5f) << "along its forward axis";
    EXPECT_NEAR(o->transform().position().z, start.z, 1e-3f);
    EXPECT_FALSE(v->col->enabled()) << "its trigger is off while it drives";
    v->Go();  // passed again while it drives
    RunFor(v->stopTime - 0.5);
    EXPECT_FALSE(v->isMove) << "stopped after its time, counted from the first trigger";
    const glm::vec3 stood = o->transform().position();
    EXPECT_NEAR(stood.x - start.x, speed * v->stopTime, 2 * speed);
    RunFor(v->restartTime - 1);
    EXPECT_EQ(o->transform().position(), stood) << "it stands until it comes back";
    RunFor(1.5);
    EXPECT_EQ(o->transform().position(), start);
    EXPECT_TRUE(v->col->enabled()) << "ready for the next rider";
}

// An animal on its round moves, animates and kicks up snow only while its look is seen.
TEST_F(Moving, AnAnimalRunsItsRoundOnlyWhileItIsSeen) {
    LoadTrack({});
    GameObject* mover = GameObject::Create("PathFollower");
    auto* follower = mover->AddComponent<engine::anim::PathFollower>();
    follower->speed = 7;
    follower->SetLoop(true);
    // Its round behind the start, out of the camera's view until the test says otherwise.
    follower->SetPoints({hill.On(-40, 20), hill.On(-25, 30), hill.On(-10, 20), hill.On(-25, 15)});
    GameObject* o = GameObject::Create("AnimalMove", &mover->transform());
    GameObject* look = GameObject::Create("mesh", &o->transform());
    look->AddComponent<engine::render::MeshRenderer>(
        content::levels::ObjectLook(ObjectKind::Coin, ""),
        std::make_shared<engine::render::Material>(engine::render::ShaderKind::Lit, glm::vec4(1)));
    auto* kick =
        GameObject::Create("kick", &o->transform())->AddComponent<engine::render::ParticleSystem>();
    kick->playOnAwake = false;
    auto* animal = o->AddComponent<AnimalMove>();
    auto* vis = look->GetComponent<AnimalMoveVis>();
    ASSERT_NE(vis, nullptr) << "its look tells it when it is seen";
    RunFor(1);
    EXPECT_EQ(follower->distance(), 0) << "unseen, it waits";
    EXPECT_FALSE(animal->enabled());
    vis->OnBecameVisible();
    RunFor(1);
    EXPECT_NEAR(follower->distance(), 7, 0.5f);
    EXPECT_TRUE(animal->enabled());
    EXPECT_TRUE(kick->isEmitting());
    vis->OnBecameInvisible();
    const float at = follower->distance();
    RunFor(1);
    EXPECT_EQ(follower->distance(), at) << "out of sight it holds where it is";
    EXPECT_FALSE(animal->enabled());
    EXPECT_FALSE(kick->isEmitting());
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
