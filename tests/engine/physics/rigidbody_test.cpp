/*
 * Checks how a step turns queued forces, gravity and drag into velocity, and how bodies and their
 * transforms follow each other. A test sets up a body, queues a force or moves the transform, runs
 * a known number of steps and compares the outcome with a value worked out from the rule. The step
 * length enters many of those values, so such tests set fixedDeltaTime before stepping. Gravity or
 * angular drag is switched off where it would disturb the figure.
 */
#include "tests/engine/physics/physics_fixture.h"

#include <cmath>

namespace physics_test {
namespace {

class Motion : public PhysicsTest {};

struct Pusher : Behaviour {
    glm::vec3 accel{0.0f};
    // A queued force is spent in one step, so a steady push has to be added again in each fixed
    // update.
    void FixedUpdate() override {
        GetComponent<Rigidbody>()->AddForce(accel, ForceMode::Acceleration);
    }
};

TEST_F(Motion, TerminalSpeedOnAFrictionlessPlaneIsTheFixedPointOfDragAndAcceleration) {
    // Guards the order of the velocity rule: accelerate, then drag, each step.
    Time::fixedDeltaTime = 0.033f;
    // Friction is zero on both colliders, which leaves drag as the one thing that brakes the sled.
    StaticBox("plane", {0, -0.5f, 0}, {2000, 1, 2000})->SetFriction(0);
    Rigidbody* rb = BodyBox("sled", {0, 0.5f, 0});
    rb->GetComponent<BoxCollider>()->SetFriction(0);
    rb->SetDrag(15);
    rb->gameObject().AddComponent<Pusher>()->accel = {0, 0, 170};
    Steps(200);
    // k is 0.505 and one step's push is 5.61, so the speed settles at 5.61 * 0.505 / 0.495 = 5.72.
    // Drag before acceleration would settle at 5.61 / 0.495 = 11.33, far outside the 1 % allowed.
    const float dt = 0.033f, k = 1 - 15 * dt;
    const float expected = 170 * dt * k / (1 - k);  // v = (v + a dt)(1 - drag dt)
    EXPECT_NEAR(rb->velocity().z, expected, expected * 0.01f);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-3f);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);  // still on the plane
}

TEST_F(Motion, EachForceModeChangesVelocityAsItsRuleSays) {
    struct Case {
        ForceMode mode;
        float drag;
        float expected;  // value 10 on a 2 kg body over one 0.02 s step
    };
    const Case cases[] = {
        {ForceMode::Force, 0, 10 * 0.02f / 2},
        {ForceMode::Acceleration, 0, 10 * 0.02f},
        {ForceMode::Impulse, 0, 10 / 2.0f},
        {ForceMode::VelocityChange, 0, 10},
        {ForceMode::VelocityChange, 5, 10 * (1 - 5 * 0.02f)},  // the step's drag applies to it
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Time::fixedDeltaTime = 0.02f;
        Rigidbody* rb = BodyBox("b", {0, 0, 0});
        rb->SetMass(2);
        rb->SetUseGravity(false);
        rb->SetDrag(c.drag);
        rb->AddForce({c.expected == 0 ? 0 : 10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f)
            << static_cast<int>(c.mode) << " drag " << c.drag;
        Steps(1);  // queued forces are spent once
        // With nothing queued, drag acts alone: in the last row 9 becomes 9 * 0.9 = 8.1.
        EXPECT_NEAR(rb->velocity().x, c.expected * (1 - c.drag * 0.02f), 1e-5f);
    }
}

TEST_F(Motion, GravityIsAddedBeforeDrag) {
    Time::fixedDeltaTime = 0.02f;
    Rigidbody* rb = BodyBox("b", {0, 100, 0});
    rb->SetDrag(1);
    Steps(1);
    // This is -0.1962 * 0.98 = -0.1923. Drag takes nothing from a body at rest, so the other order
    // would give -0.1962.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f * (1 - 0.02f), 1e-6f);
}

TEST_F(Motion, AccelerationTorqueIgnoresInertiaAndForceTorqueDividesByIt) {
    Time::fixedDeltaTime = 0.02f;
    Rigidbody* heavy = BodyBox("heavy", {0, 0, 0}, {4, 4, 4});
    Rigidbody* other = BodyBox("other", {10, 0, 0}, {4, 4, 4});
    for (Rigidbody* rb : {heavy, other}) {
        rb->SetMass(10);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
    }
    heavy->AddTorque({0, 3, 0}, ForceMode::Acceleration);
    other->AddTorque({0, 3, 0}, ForceMode::Force);
    Steps(1);
    EXPECT_NEAR(heavy->angularVelocity().y, 3 * 0.02f, 1e-6f);
    // A solid box has m (x^2 + z^2) / 12 about its y axis, here 26.67. The same torque of 3 thus
    // gives 0.06 as an acceleration but 0.00225 as a force.
    const float inertia = 10 * (16 + 16) / 12.0f;
    EXPECT_NEAR(other->inertiaTensor().y, inertia, 1e-3f);
    EXPECT_NEAR(other->angularVelocity().y, 3 * 0.02f / inertia, 1e-6f);
}

TEST_F(Motion, RelativeForcesTurnWithTheBody) {
    Time::fixedDeltaTime = 0.02f;
    Rigidbody* rb = BodyBox("b", {0, 0, 0});
    rb->SetUseGravity(false);
    rb->transform().SetEulerAngles({0, 90, 0});  // local +Z now points along world +X
    rb->AddRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
    rb->AddRelativeTorque({0, 0, 1}, ForceMode::VelocityChange);
    rb->SetAngularDrag(0);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 4, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().x, 1, 1e-4f);
}

TEST_F(Motion, AngularSpeedIsCappedAfterDrag) {
    Rigidbody* rb = BodyBox("b", {0, 0, 0});
    rb->SetUseGravity(false);
    rb->AddTorque({0, 50, 0}, ForceMode::VelocityChange);
    Steps(1);
    // 50 is asked for and 7 comes out; drag taken after the cap would leave less than 7.
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 7.0f, 1e-3f);
}

TEST_F(Motion, ExplosionPushesAwayWithLinearFalloffAndNothingBeyondItsRadius) {
    Time::fixedDeltaTime = 0.02f;
    Rigidbody* near = BodyBox("near", {3, 0, 0});  // nearest face 2.5 from the centre
    Rigidbody* far = BodyBox("far", {0, 0, 11});   // nearest face 10.5 away
    for (Rigidbody* rb : {near, far}) rb->SetUseGravity(false), rb->SetAngularDrag(0);
    near->AddExplosionForce(100, {0, 0, 0}, 10);
    far->AddExplosionForce(100, {0, 0, 0}, 10);
    Steps(1);
    // The falloff is measured to the nearest face: 100 * 0.75 = 75. Measured to the body's centre,
    // 3 away, it would be 70.
    EXPECT_NEAR(near->velocity().x, 100 * (1 - 2.5f / 10), 1e-3f);
    EXPECT_NEAR(glm::length(far->velocity()), 0, 1e-6f);
}

TEST_F(Motion, SwitchingKinematicAndBackKeepsThePose) {
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* rb = BodyBox("b", {1, 0.5f, 2});
    rb->transform().SetEulerAngles({0, 30, 0});
    Steps(30);
    // The pose is read after 30 steps, so the settling onto the floor does not count as drift.
    const glm::vec3 p = rb->position();
    const glm::quat r = rb->rotation();
    rb->SetIsKinematic(true);
    Steps(10);
    EXPECT_NEAR(glm::distance(rb->position(), p), 0, 1e-3f);
    rb->SetIsKinematic(false);
    Steps(10);
    EXPECT_NEAR(glm::distance(rb->position(), p), 0, 2e-3f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(rb->rotation(), r)), 1, 1e-5f);
}

TEST_F(Motion, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Time::fixedDeltaTime = 0.02f;
    Rigidbody* pusher = BodyBox("pusher", {0, 0, 0});
    pusher->SetIsKinematic(true);
    Rigidbody* ball = BodyBox("ball", {1.2f, 0, 0});
    ball->SetUseGravity(false);
    for (int i = 0; i < 20; ++i) {
        // Twenty moves of 0.05 add up to 1. The gap of 0.2 between the boxes is used up after four
        // of them. Face to face, the pushed box would end at x 2.0, and the bound of 1.9 leaves
        // room for a little overlap.
        pusher->transform().Translate({0.05f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->position().x, 1.0f, 1e-5f);  // moved exactly as told
    EXPECT_GT(ball->position().x, 1.9f);             // pushed ahead of it
}

TEST_F(Motion, MovingTheTransformTeleportsADynamicBody) {
    Rigidbody* rb = BodyBox("b", {0, 10, 0});
    Steps(5);
    rb->transform().SetPosition({5, 20, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 5, 1e-4f);
    // The wider tolerance on y leaves room for the fall during that step, since gravity is still
    // on.
    EXPECT_NEAR(rb->position().y, 20, 0.1f);
}

}  // namespace
}  // namespace physics_test
