#pragma once
// The level review: every level file of a folder and the travel map, checked together for what
// the loader alone cannot see. A map entry must lead to a scene, a part and a variant of its mode
// at every difficulty, with enough to do for the mode's targets; every checkpoint and the finish
// must be reachable past the blockers; pickups and obstacles stand on the ridden track, and no
// crystal under a jump's flight, where the sledge passes too high to take it, off the line on
// ice, where it cannot be steered for, or at an obstacle that costs a life to meet; whatever
// crosses the track at speed is woken by a trigger the sledge passes first; every part and cup
// section is dressed with the moving scenery of its time of day, every finish has a cut trigger
// past it. A file the loader refuses is one problem, its message the loader's. Nothing here
// changes a file.
#include "content/levels/level_definition.h"

#include <array>
#include <string>
#include <vector>

namespace content::levels {

// What each mode asks of a run, from the balance table (the caller reads it).
struct ModeTargets {
    std::array<int, 3> crystalPercent{};  // share of the crystals to break, by difficulty
    int timeStart = 0;                    // seconds on the clock at the start
    std::array<int, 3> timeAdd{};         // seconds a time pickup adds, by difficulty
};

// Below these a mode is not worth riding.
constexpr int kMinGates = 3;
constexpr int kMinCrystalTarget = 3;
constexpr float kTopRideSpeed = 15;  // m/s: the clock must last the run at least at this pace

struct LevelProblem {
    std::string file;    // the file's name in the folder: "lvl_05.json", "map.json"
    int line = 0;        // 0 when the whole file is meant
    std::string object;  // the field path of what is wrong: "parts[0].objects[3]"
    std::string kind;    // "file", "scene", "part", "mode", "targets", "checkpoint",
                         // "placement", "crossing", "dressing"
    std::string message;
    std::string Text() const;  // "file:line: object: message"
};

// The moving scenery a travel part shows at a time of day: all of it, but for the windmill at
// night (its sails read only against a lit sky). Spectators may come from a village or a lake.
std::vector<ObjectKind> MovingDressing(Palette palette);

std::vector<LevelProblem> CheckLevels(const std::string& folder, const ModeTargets& targets);

}  // namespace content::levels
