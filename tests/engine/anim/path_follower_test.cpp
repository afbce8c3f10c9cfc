// The path follower: a steady pace along the points, one end call, looping, back to the start
// and holding still while disabled.
#include "engine/anim/path_follower.h"
#include "tests/support/engine_test.h"

using namespace engine::core;
using engine::anim::PathFollower;
using testing_support::EngineTest;

namespace {

class Follower : public EngineTest {
  protected:
    PathFollower* Make(bool loop) {
        auto* f = GameObject::Create("mover")->AddComponent<PathFollower>();
        f->SetPoints({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});  // 20 m, a right turn halfway
        f->speed = 10;
        f->loop = loop;
        return f;
    }
};

TEST_F(Follower, DrivesOnceAtItsSpeedAndCallsTheEndOnce) {
    PathFollower* f = Make(false);
    int ends = 0;
    f->Follow([&ends] { ++ends; });
    RunFrames(30, 1.0 / 60);  // 5 m
    EXPECT_NEAR(f->transform().position().z, 5, 0.2f);
    EXPECT_NEAR(f->transform().forward().z, 1, 1e-3f) << "it faces the way it goes";
    RunFrames(120, 1.0 / 60);  // well past the end
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(f->isFollowing());
    EXPECT_LT(glm::distance(f->transform().position(), glm::vec3(10, 0, 10)), 1e-4f);
}

TEST_F(Follower, ALoopGoesRoundWithoutEnding) {
    PathFollower* f = Make(true);
    bool ended = false;
    f->Follow([&ended] { ended = true; });
    RunFrames(150, 1.0 / 60);  // 25 m: once round and 5 m on
    EXPECT_FALSE(ended);
    EXPECT_TRUE(f->isFollowing());
    EXPECT_NEAR(f->distance(), 5, 0.2f);
}

TEST_F(Follower, BackToTheStartItStaysThereAndADisabledOneHolds) {
    PathFollower* f = Make(false);
    f->Follow();
    RunFrames(30, 1.0 / 60);
    f->SetEnabled(false);
    const glm::vec3 held = f->transform().position();
    RunFrames(30, 1.0 / 60);
    EXPECT_EQ(f->transform().position(), held);
    f->SetEnabled(true);
    f->ReturnToStart();
    RunFrames(30, 1.0 / 60);
    EXPECT_EQ(f->transform().position(), glm::vec3(0));
}

}  // namespace
