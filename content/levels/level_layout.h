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

enum class SceneryKind { Tree, Rock, Fence, Mountain };
struct SceneryItem {
    SceneryKind kind;
    glm::vec3 position;
    float yaw;
    float scale;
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

}  // namespace content::levels
