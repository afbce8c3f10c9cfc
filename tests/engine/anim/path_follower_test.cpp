// The path follower: a smooth way through every point at a steady pace, one end call, a loop
// that closes round without a jump, back to the start and holding still while disabled.
#include "engine/anim/path_follower.h"
#include "tests/support/engine_test.h"

#include <algorithm>
#include <cmath>

using namespace engine::core;
using engine::anim::PathFollower;
using testing_support::EngineTest;

namespace {

class Follower : public EngineTest {
  protected:
    PathFollower* Make(bool loop) {
        auto* f = GameObject::Create("mover")->AddComponent<PathFollower>();
        f->SetPoints({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});  // a right turn at (0, 0, 10)
        f->speed = 10;
        f->SetLoop(loop);
        return f;
    }
};

TEST_F(Follower, DrivesOnceAtItsSpeedAndCallsTheEndOnce) {
    PathFollower* f = Make(false);
    int ends = 0;
    f->Follow([&ends] { ++ends; });
    const glm::vec3 from = f->transform().position();
    RunFrames(30, 1.0 / 60);
    EXPECT_NEAR(f->distance(), 5, 0.1f);
    EXPECT_NEAR(f->length(), 20, 2) << "a rounded turn, a little shorter than its corner";
    EXPECT_GT(glm::distance(f->transform().position(), from), 4.5f);
    const glm::vec3 way = f->DirectionAt(f->distance());
    EXPECT_GT(glm::dot(f->transform().forward(), way), 0.999f) << "it faces the way it goes";
    RunFrames(120, 1.0 / 60);  // well past the end
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(f->isFollowing());
    EXPECT_LT(glm::distance(f->transform().position(), glm::vec3(10, 0, 10)), 1e-4f);
}

// The way is smooth: it passes every point, its heading never turns by more than a few degrees
// over a metre, and a loop comes back round to its start without a jump.
// The way is smooth: it passes every point, its heading turns gradually (a corner of the points
// would turn it all at once, within a metre), and a loop comes back round to its start without
// a jump.
TEST_F(Follower, TheWayIsSmoothThroughEveryPointAndALoopClosesWithoutAJump) {
    const struct {
        const char* name;
        std::vector<glm::vec3> points;  // right-angled corners, 10 m apart
        bool loop;
    } cases[] = {
        {"once round a corner", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, false},
        {"round a square", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = GameObject::Create("mover")->AddComponent<PathFollower>();
        f->SetLoop(c.loop);
        f->SetPoints(c.points);
        for (const glm::vec3& p : c.points) {
            float nearest = 1e9f;
            for (float d = 0; d <= f->length(); d += 0.05f)
                nearest = std::min(nearest, glm::distance(f->PositionAt(d), p));
            EXPECT_LT(nearest, 0.05f) << "passes (" << p.x << ", " << p.z << ")";
        }
        float sharpest = 0;
        for (float d = 0.5f; d + 1.5f <= f->length(); d += 0.25f) {
            const float cosine = glm::dot(f->DirectionAt(d), f->DirectionAt(d + 1));
            sharpest = std::max(sharpest, glm::degrees(std::acos(std::min(cosine, 1.0f))));
        }
        EXPECT_LT(sharpest, 45) << "a car or a deer turns round a corner; it does not snap";
        f->Follow();
        glm::vec3 last = f->transform().position();
        float jump = 0;
        for (int i = 0; i < 600; ++i) {  // 10 s: a loop goes round more than twice
            RunFrames(1, 1.0 / 60);
            jump = std::max(jump, glm::distance(f->transform().position(), last));
            last = f->transform().position();
        }
        EXPECT_LT(jump, 10.0f / 60 + 0.01f) << "never further in a frame than its speed goes";
        EXPECT_EQ(f->isFollowing(), c.loop);
    }
}

TEST_F(Follower, ALoopGoesRoundWithoutEnding) {
    PathFollower* f = Make(true);
    bool ended = false;
    f->Follow([&ended] { ended = true; });
    const float round = f->length();
    EXPECT_GT(round, 30) << "the way back from the last point to the first is part of it";
    RunFrames(static_cast<int>((round + 5) / 10 * 60), 1.0 / 60);  // once round and 5 m on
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
