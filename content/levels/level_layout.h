#pragma once
// The prepared form of a level: everything the scene needs, resolved to world positions, built
// on the loading worker from a definition. Rule placements are drawn from the definition's seed
// with a generator of our own, so one file always gives the same layout on every machine.
#include "content/levels/ground_mesh.h"
#include "content/levels/level_definition.h"
#include "content/levels/track_path.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace content::levels {

struct Pose {
    glm::vec3 position{0};
    float yaw = 0;    // degrees
    float pitch = 0;  // degrees, nose down
    float halfWidth = 0;
};

struct LaidObject {
    ObjectKind kind = ObjectKind::Coin;
    std::string model;
    Pose pose;
    int restoreCount = 0;
    std::optional<Pose> trigger;  // the volume ahead that wakes it up, for kinds that have one
    std::vector<glm::vec3> path;  // cars and animals: the way they go, on the ground
};
using LaidGroup = std::vector<LaidObject>;

enum class SceneryKind {
    Tree,
    Rock,
    Fence,
    Mountain,
    House,  // variant: which of the painted walls
    Lamp,   // a post with a lit lantern, its light falling towards -X of its own space
    Cliff,
    Pylon,   // a ski-lift mast, its cross-bar along X
    Chair,   // a ski-lift chair hanging from its cable
    Cable,   // a unit length along +Z, stretched by size
    Tunnel,  // one ring of a rock tunnel for a track of half-width 1, stretched by size.x
    Portal,  // the rock face around a tunnel's mouth, stretched like the rings
    Post,    // a bridge's railing post
    Banner,  // the flags beside a jump's lip
};
struct SceneryItem {
    SceneryKind kind;
    glm::vec3 position;
    float yaw;
    float scale;
    float pitch = 0;          // degrees, nose down, for pieces that follow the slope
    glm::vec3 size{1, 1, 1};  // stretch on top of the scale
    int variant = 0;
};

struct LaidPart {
    TrackPath path;
    GroundMeshes ground;
    std::vector<Pose> markers;  // the start, then the checkpoints
    std::optional<Pose> finish;
    Pose end;  // where the track runs out (endless: the teleport)
    std::vector<glm::vec3> pathPoints;
    LaidGroup objects;
    std::array<std::array<LaidGroup, 3>, 4> modes;
    LaidGroup spectators;
    std::vector<SceneryItem> scenery;
    std::vector<glm::vec3> lights;  // where lamps throw a pool of light on the ground
};

struct LevelLayout {
    LevelDefinition level;
    std::vector<LaidPart> parts;
    std::array<LaidGroup, 5> extraGroups;
    std::array<LaidGroup, 3> trapGroups;
};

// Metres between path points: the measure tolerates a rider up to about this far off the centre
// line (wide tracks and banks).
constexpr float kPathSpacing = 20;
constexpr float kPartGap = 80;  // free ground between parts laid side by side

LevelLayout LayOut(const LevelDefinition& level);
// How far ahead (uphill) of an object the volume that wakes it up sits; 0 for kinds without one.
float TriggerLead(ObjectKind kind);

// A pose on the track at distance s and lateral offset x, standing on the ground there.
Pose PoseAt(const TrackPath& path, float s, float x);
// One object of a placement, at s and x, with its wake-up volume and its path.
LaidObject Lay(const TrackPath& path, const Placement& pl, float s, float x);

// SplitMix64: tiny, fast and the same everywhere, unlike the standard distributions.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Unit() { return (Next() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

  private:
    uint64_t state_;
};

}  // namespace content::levels
