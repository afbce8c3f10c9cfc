/*
 * Runs particle effects on the CPU: each frame's time is cut into steps, and a step ages and moves
 * the living particles, then emits new ones from bursts, elapsed time and distance travelled.
 * Simulate does all of that, while Age follows lifetimes only and skips places and motion. Both
 * must draw the same random numbers, so SpawnOne and SpawnUnplaced have to change together. Play,
 * Stop and Pause only set flags that Advance and Step read later; particles already out live on
 * after a plain stop.
 */
#include "engine/render/particle_system.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {
constexpr float kGravity = 9.81f;
// Bounds the work in a long frame: past this many steps, the steps grow longer instead.
constexpr int kMaxStepsPerFrame = 64;
// Particles draw from their own random streams so that effects never shift the game's one
// seeded random sequence.
uint64_t g_nextSeed = 0x9e3779b97f4a7c15ull;

// Maps two numbers from 0 to 1 to a direction spread evenly over the sphere: equal slices of
// height z have equal surface, so z can be picked uniformly. The max guards the root against
// rounding below zero.
glm::vec3 RandomUnit(float u, float v) {
    const float z = 2.0f * u - 1.0f;
    const float a = glm::two_pi<float>() * v;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

// A xorshift generator with a multiplied output. Its state must not be zero, or it would stay
// zero. The top 24 bits divided by 2^24 fit a float exactly, so the result can be 0 but never 1.
float ParticleSystem::Random01() {
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / 16777216.0f;
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Awake() {
    // Each system takes the current seed and moves it on for the next, so the streams depend on
    // the order in which systems awake.
    rng_ = g_nextSeed;
    g_nextSeed = g_nextSeed * 6364136223846793005ull + 1442695040888963407ull;
    // Starts this system alone; a child goes by its own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() {
    RenderSystem::Get().Register(this);
}
void ParticleSystem::OnDisable() {
    RenderSystem::Get().Unregister(this);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // Resuming keeps the cycle time, the burst counts and the fraction of a particle still
        // owed.
        if (ps.paused_) {
            ps.paused_ = false;
            return;
        }
        // Playing a system that still emits changes nothing. One that has finished emitting but
        // has particles left does begin a new cycle.
        if (ps.playing_ && ps.emitting_) return;
        ps.playing_ = true;
        ps.emitting_ = true;
        ps.cycleTime_ = 0;
        ps.emitDebt_ = 0;
        ps.burstsDone_.assign(ps.bursts.size(), 0);
        // Forgets the old place, so that a move made while stopped does not count as distance to
        // emit over.
        ps.hasLastPosition_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        // Unless cleared, the particles stay and Step goes on ageing them with playing_ off.
        ps.playing_ = false;
        ps.paused_ = false;
        ps.emitting_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

// Works in any play state, and places the particles or not as the last Simulate or Age left
// placed_.
void ParticleSystem::Emit(int count) {
    EmitFrom(count, glm::vec3(0.0f), 0.0f);
}

// Local particles follow the object; World ones are stored in world coordinates already.
glm::mat4 ParticleSystem::simulationToWorld() const {
    return simulationSpace == SimulationSpace::Local ? transform().localToWorldMatrix()
                                                     : glm::mat4(1.0f);
}

void ParticleSystem::Simulate(float dt) {
    Advance(dt, true);
}

void ParticleSystem::Age(float dt) {
    Advance(dt, false);
}

void ParticleSystem::Advance(float dt, bool placed) {
    placed_ = placed;
    if (paused_) return;
    const float total = dt * simulationSpeed;
    if (total <= 0) return;
    // The floor keeps the division below finite if the maximum is set to zero.
    const float maxStep = std::max(1e-4f, core::Time::maximumParticleDeltaTime);
    // A total of 0.1 s with a maximum of 0.03 s gives 4 steps of 0.025 s.
    const int steps =
        std::clamp(static_cast<int>(std::ceil(total / maxStep)), 1, kMaxStepsPerFrame);
    for (int i = 0; i < steps; ++i) Step(total / static_cast<float>(steps));
}

void ParticleSystem::Step(float dt) {
    // A stopped system without particles has nothing to move, and Play starts its path afresh:
    // most of a level's effects wait like this most of the time.
    if (!playing_ && particles_.empty()) return;
    glm::vec3 gravity(0, -kGravity * gravityModifier, 0);
    // Local particles move in the object's axes, so gravity is turned into them to keep pulling
    // down in the world.
    if (placed_ && simulationSpace == SimulationSpace::Local && !particles_.empty())
        gravity = transform().InverseTransformDirection(gravity);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which is cheap but does not keep the order. The
            // index stays put, as the one moved in has yet to be aged.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (placed_) {
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
        }
        ++i;
    }

    const glm::vec3 here = transform().position();
    // On the first step after Play there is no earlier place, so the distance moved is zero.
    const glm::vec3 last = hasLastPosition_ ? lastPosition_ : here;
    lastPosition_ = here;
    hasLastPosition_ = true;
    if (!playing_) return;
    if (!emitting_) {
        // Emission has ended, but the system counts as playing until its last particle dies.
        if (particles_.empty()) playing_ = false;  // a finished one-shot
        return;
    }

    cycleTime_ += dt;
    if (emissionEnabled) {
        // Bursts added while playing start with no cycles done.
        burstsDone_.resize(bursts.size(), 0);
        for (size_t b = 0; b < bursts.size(); ++b) {
            const ParticleBurst& burst = bursts[b];
            // A loop, since one step can pass several cycles: with time 0.5, interval 0.1 and 3
            // cycles, a step reaching 0.65 fires the ones due at 0.5 and 0.6 and leaves 0.7 for
            // later.
            while (burstsDone_[b] < burst.cycles &&
                   cycleTime_ >= burst.time + burst.interval * static_cast<float>(burstsDone_[b])) {
                EmitFrom(burst.count, glm::vec3(0.0f), 0.0f);
                ++burstsDone_[b];
            }
        }
        // The fraction is carried over: 40 a second over 0.0625 s owes 2.5, so 2 are emitted now
        // and 0.5 is kept, and the next such step emits 3. Particles refused by maxParticles are
        // not owed again.
        emitDebt_ += rateOverTime * dt + rateOverDistance * glm::distance(here, last);
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        // Spread the step's particles along the path moved, each aged by the time since its
        // spawn, so that a fast emitter leaves a trail rather than clumps.
        for (int k = 0; k < n; ++k) {
            // Takes the middle of each share. With two particles f is 0.25 and 0.75, so the first
            // starts three quarters of the way back to the last place, aged by three quarters of
            // the step.
            const float f = (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
            const glm::vec3 offset = simulationSpace == SimulationSpace::World
                                         ? (last - here) * (1.0f - f)
                                         : glm::vec3(0.0f);
            EmitFrom(1, offset, (1.0f - f) * dt);
        }
    }
    // Checked after emitting, so that bursts due in the cycle's last step still fire.
    if (cycleTime_ >= duration) {
        if (looping) {
            // Keeps the overshoot, so loops do not drift: 2.05 s in a cycle of 2 s goes on from
            // 0.05. The lower limit avoids a remainder by zero.
            cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
            burstsDone_.assign(bursts.size(), 0);
        } else {
            emitting_ = false;
        }
    }
}

void ParticleSystem::EmitFrom(int count, const glm::vec3& worldOffset, float ageAhead) {
    if (!placed_) {
        for (int i = 0; i < count && particleCount() < maxParticles; ++i) SpawnUnplaced(ageAhead);
        return;
    }
    // World particles take the object's pose once, at birth; local ones stay in its space and take
    // it from simulationToWorld.
    const glm::mat4 shapeToSim = simulationSpace == SimulationSpace::World
                                     ? transform().localToWorldMatrix()
                                     : glm::mat4(1.0f);
    for (int i = 0; i < count && particleCount() < maxParticles; ++i)
        SpawnOne(shapeToSim, worldOffset, ageAhead);
}

void ParticleSystem::SpawnOne(const glm::mat4& shapeToSim, const glm::vec3& worldOffset,
                              float ageAhead) {
    // Shapes that set no direction of their own, such as Box, send particles along +Z.
    glm::vec3 pos(0.0f), dir(0, 0, 1);
    switch (shape.type) {
        case ParticleShapeType::Point:
            dir = RandomUnit(Random01(), Random01());
            break;
        case ParticleShapeType::Sphere:
            dir = RandomUnit(Random01(), Random01());
            // The cube root spreads them evenly through the volume: the inner half of the radius
            // holds an eighth of it, and a draw of 0.125 gives exactly 0.5.
            pos = dir * shape.radius * std::cbrt(Random01());
            break;
        case ParticleShapeType::Cone: {
            // The square root does the same for the area of a disc: a draw of 0.25 gives half the
            // radius.
            const float r = std::sqrt(Random01()), a = glm::two_pi<float>() * Random01();
            const glm::vec2 d(r * std::cos(a), r * std::sin(a));
            pos = glm::vec3(d * shape.radius, 0.0f);
            // The tangent grows without bound towards 90 degrees, hence the limit of 89.
            const float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)));
            // The lean grows with the distance from the axis: straight ahead at the centre, the
            // full angle at the rim.
            dir = glm::normalize(glm::vec3(d * spread, 1.0f));
            break;
        }
        case ParticleShapeType::Box:
            pos = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * shape.boxSize;
            break;
        case ParticleShapeType::MeshSurface: {
            const Mesh* m = shape.mesh.get();
            if (!m || !m->arraysKept() || m->triangleCount() == 0) break;  // none to pick from
            // Running sums of triangle areas, kept until the mesh or its triangle count changes.
            // Areas of 1 and 3 are stored as 1 and 4.
            if (areasFor_ != m || meshAreas_.size() != m->triangleCount()) {
                meshAreas_.clear();
                float sum = 0;
                for (size_t t = 0; t < m->triangleCount(); ++t) {
                    const glm::vec3& a = m->positions[m->indices[t * 3]];
                    const glm::vec3& b = m->positions[m->indices[t * 3 + 1]];
                    const glm::vec3& c = m->positions[m->indices[t * 3 + 2]];
                    sum += 0.5f * glm::length(glm::cross(b - a, c - a));
                    meshAreas_.push_back(sum);
                }
                areasFor_ = m;
            }
            // Picks triangles in proportion to area: with sums of 1 and 4, a draw of 0.5 gives 2,
            // which lands in the second.
            const float pick = Random01() * meshAreas_.back();
            const size_t t = std::min<size_t>(
                std::lower_bound(meshAreas_.begin(), meshAreas_.end(), pick) - meshAreas_.begin(),
                meshAreas_.size() - 1);
            const glm::vec3& a = m->positions[m->indices[t * 3]];
            const glm::vec3& b = m->positions[m->indices[t * 3 + 1]];
            const glm::vec3& c = m->positions[m->indices[t * 3 + 2]];
            // The root keeps points from crowding at corner a. The three weights below add up to
            // 1, so the point stays within the triangle.
            const float s = std::sqrt(Random01()), u = Random01();
            pos = a * (1 - s) + b * (s * (1 - u)) + c * (s * u);
            const glm::vec3 n = glm::cross(b - a, c - a);
            dir = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
            break;
        }
    }
    Particle p;
    p.position = glm::vec3(shapeToSim * glm::vec4(shape.position + pos, 1.0f));
    // Normalising after the transform takes the object's scale out of the speed.
    p.velocity = glm::normalize(glm::mat3(shapeToSim) * dir) * Range(startSpeed);
    p.position += worldOffset + p.velocity * ageAhead;
    p.age = ageAhead;
    // Never zero, because SizeOf and ColorOf divide by it.
    p.lifetime = std::max(1e-3f, Range(startLifetime));
    p.startSize = Range(startSize);
    // One draw blends all four channels, so the colour lies on the straight line between the two.
    p.startColor = glm::mix(startColor.a, startColor.b, Random01());
    particles_.push_back(p);
}

// The same draws from the stream as SpawnOne, in the same order, for the life alone: the place
// takes two or three by shape (none from a mesh it cannot pick from), then the speed.
void ParticleSystem::SpawnUnplaced(float ageAhead) {
    // Counts the Random01 calls of the matching case in SpawnOne; a draw added there must be added
    // here.
    int draws = 0;
    switch (shape.type) {
        case ParticleShapeType::Point:
        case ParticleShapeType::Cone:
            draws = 2;
            break;
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Box:
            draws = 3;
            break;
        case ParticleShapeType::MeshSurface: {
            const Mesh* m = shape.mesh.get();
            draws = m && m->arraysKept() && m->triangleCount() > 0 ? 3 : 0;
            break;
        }
    }
    for (int i = 0; i < draws; ++i) Random01();
    // Called for its effect on the stream; the speed itself is not needed.
    Range(startSpeed);
    // Zeroed, because position, velocity and colour are not filled in here.
    Particle p{};
    p.age = ageAhead;
    p.lifetime = std::max(1e-3f, Range(startLifetime));
    p.startSize = Range(startSize);
    Random01();  // the colour's
    particles_.push_back(p);
}

// The curve runs over the share of life spent: 0.5 s into a life of 2 s reads it at 0.25.
float ParticleSystem::SizeOf(const Particle& p) const {
    return p.startSize * sizeOverLifetime.Evaluate(p.age / p.lifetime);
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    return p.startColor * colorOverLifetime.Evaluate(p.age / p.lifetime);
}

Bounds ParticleSystem::worldBounds() const {
    Bounds b;
    float size = 0;
    for (const Particle& p : particles_) {
        b.Encapsulate(p.position);
        size = std::max(size, p.startSize);
    }
    // Without particles the box is returned as it is, before any padding, so that it still reads
    // as empty.
    if (b.empty()) return b;
    // Padded on each side by the largest start size, in simulation space, so that the transform
    // scales the margin as well.
    b.min -= glm::vec3(size);
    b.max += glm::vec3(size);
    return b.Transformed(simulationToWorld());
}

}  // namespace engine::render
