// CPU particles: stopping keeps or clears live particles, bursts and rates emit the right
// counts, shapes put particles where they belong, curves shape the life.
#include "engine/render/particle_system.h"
#include "engine/render/mesh_builder.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::render;
using engine::core::GameObject;

// Steps particle systems by hand with Simulate, Emit or Age and then reads back their counts, play
// state and particles. MakeSystem hands out a system that emits nothing by itself, so what a test
// counts comes from the rate, burst or Emit call it adds. Time passes by the deltas the tests
// give, which is why the expected counts can be worked out as rate times seconds. Tests that run
// several cases call Engine::Reset before each one and then build their systems anew. The last
// test runs two equally seeded systems side by side, one through Simulate and one through Age, and
// compares them frame by frame.
class ParticleSystemTest : public testing_support::EngineTest {
  protected:
    // Rate and speed are zeroed so that nothing is born or moves unless a test asks for it, and a
    // life of 1 s keeps the sums simple. Play is not called here, yet several tests step the
    // system at once and expect particles, so they rely on a new system already playing.
    ParticleSystem* MakeSystem() {
        auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        ps->startLifetime = 1.0f;
        ps->startSpeed = 0.0f;
        return ps;
    }
};

TEST_F(ParticleSystemTest, StopEmittingKeepsLiveParticlesUntilTheyDie) {
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 100;
    ps->Simulate(0.5f);
    const int live = ps->particleCount();
    ASSERT_GT(live, 30);
    ps->Stop(true, StopBehavior::StopEmitting);
    EXPECT_FALSE(ps->isEmitting());
    // About 50 particles were born over 0.5 s. The clock now reaches 1.1 s, so with a life of 1 s
    // those born before 0.1 s are dead, which is 10 at 100 a second.
    ps->Simulate(0.6f);
    EXPECT_NEAR(ps->particleCount(), live - 10, 1);  // those born in the first 0.1 s are gone
    // The youngest was born at 0.5 s and dies at 1.5 s; the clock now stands at 2.1 s.
    ps->Simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopWithClearLeavesNone) {
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 100;
    ps->Simulate(0.5f);
    ps->Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // The rate is still 100 a second, so a stop that only cleared the particles would show up here
    // as about 50 new ones.
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 100;
    ps->Simulate(0.3f);
    ps->Pause();
    const int frozen = ps->particleCount();
    // Two seconds is twice the particles' life, so if ageing went on during the pause the 30 or so
    // counted before would all be gone or replaced.
    ps->Simulate(2.0f);
    EXPECT_EQ(ps->particleCount(), frozen);
    EXPECT_TRUE(ps->isPaused());
    ps->Play();
    // Adds about 10 to the 30 frozen ones. None can die yet, as the oldest is only 0.4 s old.
    ps->Simulate(0.1f);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), frozen);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystemsUnlessAskedNot) {
    ParticleSystem* parent = MakeSystem();
    auto* child = GameObject::Create("child", &parent->transform())->AddComponent<ParticleSystem>();
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesAndCycles) {
    ParticleSystem* ps = MakeSystem();
    // Outlasts the 1.75 s the test runs, so the count only grows and equals everything the bursts
    // have fired.
    ps->startLifetime = 10.0f;
    // Each entry gives time, count, cycles and interval: 5 particles once at 0 s, then 3 at 0.5 s
    // and 3 more at 0.7 s.
    ps->bursts = {{0.0f, 5, 1, 0.0f}, {0.5f, 3, 2, 0.2f}};
    ps->Play();
    // dt is the time added by this step, while count is the total alive after it. The clock reads
    // 0.1, 0.55, 0.75 and 1.75 s, giving 5, 5 + 3, 5 + 3 + 3 and no more after that.
    struct Step {
        float dt;
        int count;
    };
    for (const Step s : {Step{0.1f, 5}, Step{0.45f, 8}, Step{0.2f, 11}, Step{1.0f, 11}}) {
        ps->Simulate(s.dt);
        EXPECT_EQ(ps->particleCount(), s.count) << "after " << ps->time();
    }
}

TEST_F(ParticleSystemTest, OneShotStopsPlayingOnceItsParticlesAreGone) {
    ParticleSystem* ps = MakeSystem();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->bursts = {{0.0f, 4}};
    ps->startLifetime = 0.3f;
    ps->Play();
    // Passes the 0.5 s duration, so emission is over, and the four particles from the burst at 0 s
    // have already outlived their 0.3 s.
    ps->Simulate(0.6f);
    EXPECT_FALSE(ps->isEmitting());
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, RateOverDistanceEmitsPerMetreMoved) {
    ParticleSystem* ps = MakeSystem();
    ps->rateOverDistance = 2.0f;
    ps->startLifetime = 100.0f;
    // In world space a particle stays where it was born while the emitter moves on, so the
    // positions read at the end show where along the path each one appeared. The start speed of
    // zero keeps them there.
    ps->simulationSpace = SimulationSpace::World;
    ps->Simulate(0.01f);  // remembers where it starts
    for (int i = 1; i <= 10; ++i) {
        ps->transform().SetPosition({0, 0, static_cast<float>(i)});
        ps->Simulate(0.01f);
    }
    // Ten moves of 1 m at 2 particles a metre make 20, and the long lifetime keeps them all alive
    // to be counted.
    EXPECT_EQ(ps->particleCount(), 20);
    // Spread along the path, not bunched at the end.
    float minZ = 100;
    // The first metre alone accounts for two particles. By the time that step runs the emitter
    // already stands at z = 1, so a birth below 0.5 shows that positions are spread back over the
    // distance covered.
    for (const Particle& p : ps->particles()) minZ = std::min(minZ, p.position.z);
    EXPECT_LT(minZ, 0.5f);
}

TEST_F(ParticleSystemTest, EmissionDisabledEmitsNothing) {
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 100;
    ps->emissionEnabled = false;
    ps->Simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, MaximumParticleStepSplitsLongFrames) {
    // Gravity integrated in small steps: a 1 s frame falls about g/2, not g as one step would.
    auto fallAfter = [&](int frames) {
        engine::core::Engine::Reset();
        // Set after the reset, so nothing the reset does to Time can undo it. A frame of 1 s then
        // has to be cut into 60 steps.
        engine::core::Time::maximumParticleDeltaTime = 1.0f / 60;
        ParticleSystem* ps = MakeSystem();
        ps->gravityModifier = 1.0f;
        ps->startLifetime = 10.0f;
        ps->Emit(1);
        const float start = ps->particles().at(0).position.y;
        for (int i = 0; i < frames; ++i) ps->Simulate(1.0f / frames);
        return ps->particles().at(0).position.y - start;
    };
    // Sixty steps miss the exact fall of 4.905 m by about g/120, or 0.08 m, which fits the
    // tolerance of 0.15. A single step that updates speed before position would fall the full 9.81
    // m.
    EXPECT_NEAR(fallAfter(1), -0.5f * 9.81f, 0.15f);
}

TEST_F(ParticleSystemTest, ShapesPlaceParticlesWhereTheyBelong) {
    MeshBuilder b;
    b.AddBox({0, 0, 0}, {2, 2, 2}, glm::vec4(1));
    auto box = b.Build();
    struct Case {
        ParticleShapeType type;
        std::function<bool(const Particle&)> ok;
    };
    const Case cases[] = {
        {ParticleShapeType::Sphere,
         [](const Particle& p) { return glm::length(p.position) <= 2.0001f; }},
        {ParticleShapeType::Cone,
         [](const Particle& p) {
             // From the base disc, heading forward within the 30-degree cone.
             const glm::vec3 d = glm::normalize(p.velocity);
             // The disc lies in the plane z = 0. For a unit direction, z is the cosine of its
             // angle to the forward axis, so staying within 30 degrees means z of at least 0.866.
             return std::abs(p.position.z) < 1e-4f && glm::length(p.position) <= 2.0001f &&
                    d.z >= std::cos(glm::radians(30.0f)) - 1e-4f;
         }},
        {ParticleShapeType::MeshSurface,
         [](const Particle& p) {
             const glm::vec3 a = glm::abs(p.position);
             // The box reaches from -1 to 1 on each axis, so a point is on its surface when its
             // largest absolute coordinate is 1, as for (0.3, -1, 0.5).
             const float m = std::max(a.x, std::max(a.y, a.z));
             // On a face, moving out along its normal.
             return std::abs(m - 1.0f) < 1e-4f && glm::dot(p.velocity, p.position) > 0;
         }},
    };
    for (const Case& c : cases) {
        engine::core::Engine::Reset();
        ParticleSystem* ps = MakeSystem();
        ps->shape.type = c.type;
        ps->shape.radius = 2.0f;
        ps->shape.angle = 30.0f;
        ps->shape.mesh = box;
        // The cone and mesh checks read the direction from the velocity. With the zero speed from
        // MakeSystem, normalising it would give no usable direction and the dot product could not
        // be above 0.
        ps->startSpeed = 1.0f;
        ps->Emit(200);
        // Makes sure the loop below really has particles to check, since it would pass on an empty
        // list.
        ASSERT_EQ(ps->particleCount(), 200);
        for (const Particle& p : ps->particles())
            ASSERT_TRUE(c.ok(p)) << static_cast<int>(c.type) << " at " << p.position.x << ","
                                 << p.position.y << "," << p.position.z;
    }
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirCurvesOverLife) {
    ParticleSystem* ps = MakeSystem();
    ps->startSize = 2.0f;
    ps->sizeOverLifetime = {{0.0f, 0.5f}, {1.0f, 1.5f}};
    ps->colorOverLifetime = {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    ps->Emit(1);
    // Half of the 1 s life. The size factor is then midway between 0.5 and 1.5, that is 1.0, so
    // the size is 2.0 * 1.0, and alpha is midway between 1 and 0.
    ps->Simulate(0.5f);
    const Particle& p = ps->particles().at(0);
    EXPECT_NEAR(ps->SizeOf(p), 2.0f, 1e-4f);
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 1e-4f);
}

// An Emit that asks for more than the cap fills the system up to it and drops the rest: 50 asked,
// 7 alive.
TEST_F(ParticleSystemTest, MaxParticlesCapsTheCount) {
    ParticleSystem* ps = MakeSystem();
    ps->maxParticles = 7;
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 7);
}

}  // namespace

// A frame without a display only ages the particles: from the same stream they must be born and
// die at the same steps as simulated ones, whatever the shape, so a system stops playing at the
// same frame (the game reuses effects that no longer play).
TEST_F(ParticleSystemTest, AgedParticlesLiveAndDieAsSimulatedOnes) {
    MeshBuilder b;
    b.AddBox({0, 0, 0}, {2, 2, 2}, glm::vec4(1));
    auto box = b.Build();
    struct Case {
        ParticleShapeType type;
        bool mesh;
        SimulationSpace space;
    };
    const Case cases[] = {
        {ParticleShapeType::Point, false, SimulationSpace::Local},
        {ParticleShapeType::Sphere, false, SimulationSpace::World},
        {ParticleShapeType::Cone, false, SimulationSpace::World},
        {ParticleShapeType::Box, false, SimulationSpace::Local},
        {ParticleShapeType::MeshSurface, true, SimulationSpace::World},
        {ParticleShapeType::MeshSurface, false, SimulationSpace::Local},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        engine::core::Engine::Reset();
        // Index 0 is simulated and serves as the reference; index 1 is only aged.
        ParticleSystem* systems[2];
        for (ParticleSystem*& ps : systems) {
            ps = MakeSystem();
            // Both draw from the same random stream. Age therefore has to use up as many random
            // numbers per birth as Simulate does, including those for speed and shape, or the next
            // lifetimes would drift apart.
            ps->SetRandomSeed(12345);
            ps->shape.type = c.type;
            if (c.mesh) ps->shape.mesh = box;
            ps->simulationSpace = c.space;
            ps->looping = false;
            ps->duration = 0.5f;
            ps->rateOverTime = 40;
            ps->rateOverDistance = 3;
            ps->startLifetime = {0.1f, 1.2f};
            ps->startSpeed = {0.5f, 2.0f};
            // Over the half second, 40 a second by time, about 9 a second by distance and two
            // bursts of 5 ask for some 34 particles. The cap is thus reached, and which births are
            // dropped has to agree too.
            ps->maxParticles = 12;
            ps->bursts = {{0.2f, 5, 2, 0.1f}};
            ps->Play(false);
        }
        int frame = 0;
        for (; frame < 200 && systems[0]->isPlaying(); ++frame) {
            // Both move 0.05 a frame before stepping, so emission by distance has the same path to
            // work from.
            for (ParticleSystem* ps : systems)
                ps->transform().SetPosition({0.05f * static_cast<float>(frame), 0, 0});
            systems[0]->Simulate(1.0f / 60);
            systems[1]->Age(1.0f / 60);
            ASSERT_EQ(systems[1]->isPlaying(), systems[0]->isPlaying()) << frame;
            ASSERT_EQ(systems[1]->particleCount(), systems[0]->particleCount()) << frame;
            for (int i = 0; i < systems[0]->particleCount(); ++i) {
                // Exact equality at equal indices: both ways of stepping must add up ages alike
                // and remove dead particles in the same order.
                ASSERT_EQ(systems[1]->particles()[i].age, systems[0]->particles()[i].age);
                ASSERT_EQ(systems[1]->particles()[i].lifetime, systems[0]->particles()[i].lifetime);
            }
        }
        // Emission alone takes 0.5 s, or 30 frames. The last particles can live 1.2 s more, so the
        // end comes at about frame 102 at the latest, well under the limit of 200.
        EXPECT_GT(frame, 30);  // it emitted, ran out and stopped within the frames
        EXPECT_LT(frame, 200);
    }
}
