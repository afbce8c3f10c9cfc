#pragma once
// A CPU particle system drawn as camera-facing quads, one draw per system. It emits over time,
// over distance moved and in bursts from a shape (point, sphere, cone, box or the surface of a
// mesh); each particle gets a start lifetime, speed, size and colour (constant or random between
// two), falls with the gravity modifier and follows size and colour curves over its life.
// States: playing (emitting while within its duration, or looping), stopped (no emission; live
// particles still run out), paused (frozen). The renderer advances every system once a frame by
// the scaled frame time in steps of at most Time::maximumParticleDeltaTime; a frame without a
// display only ages them (Age).
#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/curve.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::render {

class Material;
class Mesh;

struct MinMaxFloat {
    MinMaxFloat(float v = 0) : min(v), max(v) {}  // NOLINT: a constant reads as a number
    MinMaxFloat(float a, float b) : min(a), max(b) {}
    float min, max;
};

struct MinMaxColor {
    MinMaxColor(const glm::vec4& c = glm::vec4(1)) : a(c), b(c) {}  // NOLINT
    MinMaxColor(const glm::vec4& from, const glm::vec4& to) : a(from), b(to) {}
    glm::vec4 a, b;
};

enum class ParticleShapeType { Point, Sphere, Cone, Box, MeshSurface };
enum class SimulationSpace { Local, World };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1.0f;         // sphere, cone base
    float angle = 25.0f;         // cone half-angle, degrees, around local +Z
    glm::vec3 boxSize{1.0f};     // box: emits along +Z
    std::shared_ptr<Mesh> mesh;  // mesh surface: emits along the face normals
    glm::vec3 position{0.0f};    // offset of the shape in the system's space
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

struct Particle {
    glm::vec3 position;  // in the simulation space
    glm::vec3 velocity;
    float age;
    float lifetime;
    float startSize;
    glm::vec4 startColor;
};

class ParticleSystem : public core::Behaviour {
  public:
    // main
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    MinMaxFloat startLifetime = 5.0f;
    MinMaxFloat startSpeed = 5.0f;
    MinMaxFloat startSize = 1.0f;
    MinMaxColor startColor;
    float gravityModifier = 0.0f;
    float simulationSpeed = 1.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    // emission
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    float rateOverDistance = 0.0f;  // per metre moved by the object
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;
    // over lifetime (empty: unchanged)
    Curve sizeOverLifetime;
    Gradient colorOverLifetime;
    // drawing; null: a soft white round sprite, alpha-blended
    std::shared_ptr<Material> material;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return cycleTime_; }  // seconds into the current cycle

    // Advances by dt of game time (times simulationSpeed), in steps of at most
    // Time::maximumParticleDeltaTime. The renderer calls it each frame.
    void Simulate(float dt);
    // As Simulate, for a frame that draws nothing: particles are born, age and die at the same
    // steps from the same random draws (isPlaying and particleCount change as they would), but
    // are not placed, moved, sized or coloured.
    void Age(float dt);
    // The stream the particles draw from; each system gets its own when it wakes.
    void SetRandomSeed(uint64_t seed) { rng_ = seed; }

    const std::vector<Particle>& particles() const { return particles_; }
    // Current size and colour of a live particle after the over-lifetime curves.
    float SizeOf(const Particle& p) const;
    glm::vec4 ColorOf(const Particle& p) const;
    Bounds worldBounds() const;
    glm::mat4 simulationToWorld() const;  // identity in world space

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Advance(float dt, bool placed);
    void Step(float dt);
    void EmitFrom(int count, const glm::vec3& worldOffset, float ageAhead);
    void SpawnOne(const glm::mat4& shapeToSim, const glm::vec3& worldOffset, float ageAhead);
    void SpawnUnplaced(float ageAhead);
    float Random01();
    float Range(const MinMaxFloat& v) { return v.min + (v.max - v.min) * Random01(); }
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);

    std::vector<Particle> particles_;
    std::vector<float> meshAreas_;  // cumulative triangle areas of the shape mesh
    const Mesh* areasFor_ = nullptr;
    bool playing_ = false, paused_ = false, emitting_ = false;
    bool placed_ = true;  // particles get a place and motion (false while aged only)
    float cycleTime_ = 0;
    float emitDebt_ = 0;  // fractional particles owed to the rate
    std::vector<int> burstsDone_;
    glm::vec3 lastPosition_{0.0f};
    bool hasLastPosition_ = false;
    uint64_t rng_;
};

}  // namespace engine::render
