// The camera rig: damping leaves 1 % after the damping time at any frame rate, blends ease with
// 3t^2 - 2t^3, dead zones hold the aim, impulses fade to nothing.
#include "engine/render/camera_brain.h"
#include "engine/render/camera_state.h"
#include "engine/render/impulse.h"
#include "engine/render/virtual_camera.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::render;
using engine::core::GameObject;
using engine::core::Time;

// Most tests here step the cameras themselves through UpdateState or ManualUpdate, so the time
// step is exact; only the impulse test runs engine frames.
class CameraRigTest : public testing_support::EngineTest {};

// The damping time multiplied by the frame rate is a whole number in each case used (30, 30 and
// 288 steps), so the loop ends exactly on the damping time.
struct DampCase {
    float dampTime;
    int fps;
};

TEST_F(CameraRigTest, BodyDampingLeavesOnePercentOfAStepAfterTheDampingTime) {
    for (const DampCase c : {DampCase{0.5f, 60}, DampCase{1.0f, 30}, DampCase{2.0f, 144}}) {
        SCOPED_TRACE(testing::Message() << "T=" << c.dampTime << " fps=" << c.fps);
        // Each case starts from an empty engine, so the target and camera of the previous case
        // cannot take part.
        engine::core::Engine::Reset();
        GameObject* target = GameObject::Create("target");
        auto* vcam = GameObject::Create("vcam")->AddComponent<VirtualCamera>();
        vcam->SetFollow(&target->transform());
        vcam->binding = FollowBinding::World;
        vcam->followOffset = {0, 0, -5};
        // The same damping time on all three axes; the step made below is along x only.
        vcam->bodyDamping = glm::vec3(c.dampTime);
        const float dt = 1.0f / static_cast<float>(c.fps);
        vcam->UpdateState(dt, 1.0f);  // snaps onto the target
        target->transform().SetPosition({10, 0, 0});
        for (int i = 0; i < static_cast<int>(std::lround(c.dampTime * c.fps)); ++i)
            vcam->UpdateState(dt, 1.0f);
        // The follow offset has no x part, so the camera is heading for x = 10. One percent of
        // that 10 m step is the 0.1 expected to be left.
        const float remaining = 10.0f - vcam->state().position.x;
        EXPECT_NEAR(remaining, 0.1f, 0.01f);
    }
}

TEST_F(CameraRigTest, ZeroDampingFollowsAtOnce) {
    // Damp returns the part of the distance to cover in this step, not the part left: with no
    // damping time, all 3 of 3.
    EXPECT_FLOAT_EQ(Damp(3.0f, 0.0f, 1.0f / 60), 3.0f);
    EXPECT_FLOAT_EQ(Damp(3.0f, 1.0f, 0.0f), 0.0f);  // a paused frame moves nothing
}

TEST_F(CameraRigTest, AimTurnsTowardsTheTargetOutsideTheDeadZoneOnly) {
    GameObject* target = GameObject::Create("target");
    target->transform().SetPosition({0, 0, 10});
    auto* vcam = GameObject::Create("vcam")->AddComponent<VirtualCamera>();
    vcam->SetLookAt(&target->transform());
    // Without damping the whole correction is made in one update, so a single step is enough to
    // check the final angle.
    vcam->aimDamping = {0.0f, 0.0f};
    vcam->deadZoneWidth = 0.2f;  // 10 % of the width either side of the centre
    vcam->lens.fieldOfView = 60.0f;
    // The first update aims straight at the target, which gives the zero yaw the next check relies
    // on.
    vcam->UpdateState(1.0f / 60, 1.0f);
    // 1 m aside at 10 m is 5.7 degrees: inside the 6-degree half dead zone (60 deg * 0.1).
    target->transform().SetPosition({1, 0, 10});
    vcam->UpdateState(1.0f / 60, 1.0f);
    EXPECT_NEAR(engine::core::QuatToEuler(vcam->state().rotation).y, 0.0f, 1e-3f);
    // 3 m aside is 16.7 degrees: it turns until the target sits on the dead zone's edge.
    target->transform().SetPosition({3, 0, 10});
    vcam->UpdateState(1.0f / 60, 1.0f);
    // atan(3 / 10) is 16.70 degrees. The aim gives up only the part beyond the half dead zone of 6
    // degrees, so the yaw ends at 10.70 and not on the target itself.
    EXPECT_NEAR(engine::core::QuatToEuler(vcam->state().rotation).y, 16.70f - 6.0f, 0.05f);
}

TEST_F(CameraRigTest, DutchRollsAboutTheViewAxis) {
    GameObject* target = GameObject::Create("target");
    target->transform().SetPosition({0, 0, 10});
    auto* vcam = GameObject::Create("vcam")->AddComponent<VirtualCamera>();
    vcam->SetLookAt(&target->transform());
    vcam->lens.dutch = 12.5f;
    vcam->UpdateState(1.0f / 60, 1.0f);
    // +Z is forward and +Y is up in the camera's own space; turning both by the rotation separates
    // where it looks from how it is rolled.
    const glm::vec3 forward = vcam->state().rotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = vcam->state().rotation * glm::vec3(0, 1, 0);
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);  // still looking at the target
    // With the view along +Z, up stays in the XY plane and atan2 gives its angle from the
    // vertical. Only the size of the roll is checked, not its direction.
    EXPECT_NEAR(std::abs(glm::degrees(std::atan2(up.x, up.y))), 12.5f, 1e-3f);
}

TEST_F(CameraRigTest, BlendEasesBetweenTheOldAndTheNewLiveCamera) {
    auto* brain = GameObject::Create("camera")->AddComponent<CameraBrain>();
    brain->defaultBlend = 2.0f;
    auto* a = GameObject::Create("a")->AddComponent<VirtualCamera>();
    a->transform().SetPosition({0, 0, 0});
    a->lens.fieldOfView = 40.0f;
    auto* b = GameObject::Create("b")->AddComponent<VirtualCamera>();
    b->transform().SetPosition({10, 0, 0});
    b->lens.fieldOfView = 80.0f;
    // Below the default priority that the other camera keeps, so that one goes live first; 20
    // later lifts this one above it.
    b->priority = 5;
    brain->ManualUpdate(0.1f);
    ASSERT_EQ(brain->activeVirtualCamera(), a);
    b->priority = 20;
    // A step of zero seconds picks the new camera without using up blend time, so the 0.5 s steps
    // below land exactly on a quarter, a half and three quarters of the 2 s blend.
    brain->ManualUpdate(0.0f);  // the switch starts the blend
    for (const float t : {0.25f, 0.5f, 0.75f}) {
        brain->ManualUpdate(0.5f);
        // At t = 0.25 this is 0.1875 - 0.03125 = 0.15625, so the position is 1.5625 and the field
        // of view 46.25.
        const float w = 3 * t * t - 2 * t * t * t;
        SCOPED_TRACE(t);
        EXPECT_NEAR(brain->blendWeight(), w, 1e-5f);
        EXPECT_NEAR(brain->state().position.x, 10.0f * w, 1e-4f);
        EXPECT_NEAR(brain->state().lens.fieldOfView, 40.0f + 40.0f * w, 1e-3f);
    }
    // The fourth half second completes the 2 s: the blend is over, and the brain's own transform
    // holds the new camera's position too.
    brain->ManualUpdate(0.5f);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_FLOAT_EQ(brain->state().position.x, 10.0f);
    EXPECT_FLOAT_EQ(brain->transform().position().x, 10.0f);
}

TEST_F(CameraRigTest, ZeroBlendTimeCutsAtOnce) {
    auto* brain = GameObject::Create("camera")->AddComponent<CameraBrain>();
    brain->defaultBlend = 0.0f;
    auto* a = GameObject::Create("a")->AddComponent<VirtualCamera>();
    auto* b = GameObject::Create("b")->AddComponent<VirtualCamera>();
    b->transform().SetPosition({10, 0, 0});
    // Kept out of the first choice, so that enabling it later is what causes the switch.
    b->SetEnabled(false);
    brain->ManualUpdate(0.1f);
    ASSERT_EQ(brain->activeVirtualCamera(), a);
    b->SetEnabled(true);  // same priority, enabled later: it wins
    brain->ManualUpdate(0.1f);
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_FLOAT_EQ(brain->state().position.x, 10.0f);
}

TEST_F(CameraRigTest, ImpulseEnvelopeRisesHoldsAndDecaysToNothing) {
    // Attack 0.1 s, sustain 0.2 s, decay 0.7 s: it rises until 0.1, holds until 0.3 and is back at
    // zero at 1.0. The samples at 0.05 and 0.65 are halfway up and halfway down, hence 0.5 each.
    const ImpulseEnvelope e{0.1f, 0.2f, 0.7f};
    EXPECT_FLOAT_EQ(e.Value(-0.01f), 0.0f);
    EXPECT_NEAR(e.Value(0.05f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(e.Value(0.2f), 1.0f);
    EXPECT_NEAR(e.Value(0.3f + 0.35f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(e.Value(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(e.Value(1.01f), 0.0f);
}

TEST_F(CameraRigTest, ImpulseShakesListeningCamerasNearbyThenFades) {
    auto* source = GameObject::Create("blast")->AddComponent<ImpulseSource>();
    // Full strength reaches 5 m and the fade another 10 m, so nothing is felt past 15 m: the
    // listener at 3 m shakes, the one at 16 m does not.
    source->impactRadius = 5.0f;
    source->dissipationDistance = 10.0f;
    source->GenerateImpulse(glm::vec3(0, 2, 0));
    float nearPeak = 0, farPeak = 0;
    for (int i = 0; i < 30; ++i) {  // through attack and sustain
        RunFrames(1);
        // The peak over the frames is kept, since a single frame may catch the shake at a small
        // value.
        nearPeak = std::max(nearPeak, glm::length(Impulses::DisplacementAt({0, 0, 3}, 1)));
        farPeak = std::max(farPeak, glm::length(Impulses::DisplacementAt({0, 0, 16}, 1)));
    }
    EXPECT_GT(nearPeak, 0.2f);
    EXPECT_EQ(farPeak, 0.0f);  // beyond radius + dissipation
    EXPECT_EQ(glm::length(Impulses::DisplacementAt({0, 0, 3}, 2)), 0.0f);  // other channel
    RunFrames(60);
    EXPECT_EQ(glm::length(Impulses::DisplacementAt({0, 0, 3}, 1)), 0.0f);
    // A spent impulse is also taken off the live list, not just left there at zero strength.
    EXPECT_EQ(Impulses::liveCount(), 0);
}

}  // namespace
