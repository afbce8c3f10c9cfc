#pragma once
// A level scene as data: one or more parts (travel variants, or the endless level's sections),
// each a run of track segments with its markers and placements, plus the look of the scene.
// Every value here has been checked by the loader; builders may trust it. Distances are metres
// along the track centre from the part's first sample; lateral offsets are metres to the right.
// The file format, every field and every kind, is described in content/levels/README.md.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace content::levels {

enum class Surface { Snow, Ice, Plain };
enum class SegmentType { Straight, Curve, Jump, Drop };
// The time of day: sky, sun, fog and ambient light. Night is moonlit and wants lamps.
enum class Palette { Dawn, Morning, Noon, Dusk, Sunset, Night };

struct Segment {
    SegmentType type = SegmentType::Straight;
    float length = 0;  // the whole segment, a jump's ramp and gap included
    float turn = 0;    // degrees of heading change over the segment, positive to the right
    std::optional<float> slope;  // downhill angle in degrees reached at the segment's end
    std::optional<float> width;  // track width reached at the segment's end (narrows)
    Surface surface = Surface::Snow;
    float ramp = 0;    // jumps: length of the kicker before the gap
    float height = 0;  // jumps: how far the kicker's lip rises above the slope
    float gap = 0;     // jumps and drops: open length with a pit under it
    float drop = 0;    // jumps and drops: how much lower the landing lies than the slope
};

enum class ObjectKind {
    Coin,
    Energy,
    Heart,
    Speed,
    Time,
    Bomb,
    Crystal,
    CupTicket,  // pickups
    Breakable,
    IceTrap,
    Rolling,
    Vehicle,
    Spectator,
    Gate,
    Blocker,
    Car,         // drives along its path when triggered
    Animal,      // runs round its path while in view
    Helicopter,  // hovers off the track
    Windmill,    // its sails turn while in view
    Pennants,    // a row of pennants beside the track
    CutTrigger,  // a volume across the track that moves the camera's scripted view on
};

// One placement entry: a single object (count 1 at `at`) or a rule repeated every `every`
// metres from `at` to `to`, laterally at `x` plus a seeded draw within +-`spread`.
struct Placement {
    ObjectKind kind = ObjectKind::Coin;
    std::string model;  // breakables, blockers, rolling and moving objects: which look;
                        // cut triggers: the scripted view's trigger they set ("cut")
    float at = 0;
    float to = 0;
    float every = 0;  // 0: a single object
    float x = 0;
    float spread = 0;
    int row = 1;  // objects per spot, 2.5 m apart along the track (coin rows)
    int restoreCount = 0;
    int section = 0;  // endless groups: the section the objects stand in
    // Cars and animals: the way they go, as (metres along the track from `at`, lateral offset).
    std::vector<std::array<float, 2>> path;
};

using Group = std::vector<Placement>;

// Set pieces: the places a stretch of track runs through, from `at` to `to`.
enum class PieceKind {
    Forest,   // dense pines close to the banks
    Village,  // houses along a street, spectators, lanterns
    Lake,     // a frozen lake's open ice beside the track, no trees
    Pass,     // rock walls on both sides
    Tunnel,   // a rock tunnel over the track, lamps inside
    Bridge,   // railings and trestles; the track under it must be of surface bridge
    Lift,     // a ski-lift's pylons, cable and chairs beside the track
    Lamps,    // lamp posts along the banks, every `every` metres
    Wall,     // a solid barrier on the edge that keeps a sledge on the track
};
enum class Side { Both, Left, Right };
enum class WallLook { Snow, Boards };

struct SetPiece {
    PieceKind kind = PieceKind::Forest;
    float at = 0;
    float to = 0;
    Side side = Side::Both;  // lifts and lamps: which side; walls: which edges
    float every = 0;         // lamps, houses, pylons: spacing (0: the kind's own)
    WallLook look = WallLook::Snow;
};

struct Part {
    std::vector<Segment> track;
    float start = 0;
    std::vector<float> checkpoints;
    std::optional<float> finish;  // travel parts; endless sections end in a teleport instead
    Group objects;                // in every mode and difficulty
    std::vector<SetPiece> pieces;
    std::array<std::array<Group, 3>, 4> modes;  // [mode type][difficulty - 1]
};

struct LevelDefinition {
    std::string file;  // where it came from, for messages
    std::string name;
    uint32_t seed = 1;
    Palette palette = Palette::Noon;
    float width = 12;
    float scenery = 0.5f;  // trees and rocks per side, roughly per 10 m
    bool endless = false;
    std::vector<Part> parts;
    std::array<Group, 5> extraGroups;  // endless: switched on as the run goes on
    std::array<Group, 3> trapGroups;   // endless: switched on by the cup trap timer
};

// The track's limits the loader enforces; the builder relies on them for a clean mesh.
constexpr float kMinWidth = 6;
constexpr float kMaxWidth = 16;
constexpr float kMinRadius = 40;
constexpr float kRunOut = 30;  // track needed beyond the finish or the last path point

// What a level file may ask for at most, ten times the longest level made so far: the builder,
// the memory and the physics (Bullet numbers a mesh's triangles in 21 bits) take any level
// within these. Every metre of track is some 20 ground triangles.
constexpr float kMaxTrackLength = 30000;         // metres of track, all parts together
constexpr size_t kMaxGroundTriangles = 200'000;  // one part's ground

struct LoadResult {
    std::optional<LevelDefinition> level;
    std::string error;  // "file:line: field: what is wrong"
};

LoadResult ParseLevelDefinition(const std::string& text, const std::string& file);
LoadResult LoadLevelDefinition(const std::string& path);

const char* ObjectKindName(ObjectKind kind);
const char* PieceKindName(PieceKind kind);
// Kinds that stand beside the track rather than on it (their `x` may reach past its edges).
bool OffTrack(ObjectKind kind);

}  // namespace content::levels
