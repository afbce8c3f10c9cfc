// Level files: every file in the tree loads; broken files fail with the file, the line and
// the field named, never with a crash.
#include "content/levels/level_definition.h"
#include "content/levels/ground_mesh.h"
#include "content/levels/level_layout.h"
#include "content/levels/level_scenes.h"
#include "content/levels/map_table.h"
#include "content/levels/set_pieces.h"
#include "content/levels/track_path.h"
#include "engine/platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace content::levels {
namespace {

// Runs the level and map loaders over the shipped files and over small texts broken in one place,
// and checks that each failure comes back as an error naming the place instead of an exception.
// Most broken texts are made by Replace from a valid sample; PartText and Level build tracks of a
// chosen length. Other tests build the ground of shipped levels and compare its triangles with the
// counts the loader and layout rely on. LevelPath turns a name into its path in the content
// folder.
std::string LevelPath(const std::string& name) {
    return engine::platform::Paths::Content("levels/" + name + ".json").string();
}

TEST(LevelDefinition, EveryRegisteredLevelFileLoads) {
    for (const std::string& name : LevelSceneNames()) {
        LoadResult r = LoadLevelDefinition(LevelPath(name));
        ASSERT_TRUE(r.level) << r.error;
        // The name inside the file must agree with the name it is registered under.
        EXPECT_EQ(r.level->name, name);
    }
}

TEST(LevelDefinition, EveryJsonFileInTheFolderIsALevelOrTheMap) {
    // LevelPath("x") ends in "x.json", six characters; cutting them off leaves the folder itself.
    for (auto& entry :
         std::filesystem::directory_iterator(LevelPath("x").substr(0, LevelPath("x").size() - 6))) {
        if (entry.path().extension() != ".json") continue;
        std::string stem = entry.path().stem().string();
        // The map lies in the same folder but is no scene, so it is not expected in the list.
        if (stem == "map") continue;
        auto& names = LevelSceneNames();
        EXPECT_NE(std::find(names.begin(), names.end(), stem), names.end())
            << stem << " is not registered as a scene";
    }
}

// A small valid level; each case below breaks one thing in it.
const char* kGood = R"({
  "name": "lvl_test",
  "palette": "noon",
  "width": 12,
  "parts": [
    {
      "track": [
        {"type": "straight", "length": 100, "slope": 10},
        {"type": "curve", "turn": "left", "radius": 60, "angle": 30},
        {"type": "jump", "ramp": 10, "height": 1, "gap": 5},
        {"type": "straight", "length": 120}
      ],
      "start": 20,
      "checkpoints": [60, 120],
      "finish": 200,
      "objects": [
        {"kind": "coin", "at": 30, "row": 3}
      ]
    }
  ]
})";

// Replaces only the first occurrence, so `from` must be specific enough to hit the intended place.
// If it is not found, the expectation records that and `replace` then throws, so a stale pattern
// cannot pass as a test of the unchanged text.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(LevelDefinition, TheSampleIsValid) {
    LoadResult r = ParseLevelDefinition(kGood, "good.json");
    ASSERT_TRUE(r.level) << r.error;
    const Part& p = r.level->parts[0];
    EXPECT_EQ(p.track.size(), 4u);
    // A curve's length is its arc: 60 m radius over 30 degrees is about 31.4 m.
    EXPECT_NEAR(p.track[1].length, 60 * 30 * 3.14159f / 180, 0.01f);
    // A left turn is stored as a negative angle.
    EXPECT_FLOAT_EQ(p.track[1].turn, -30);
    // Ramp and gap together: 10 + 5.
    EXPECT_FLOAT_EQ(p.track[2].length, 15);
    EXPECT_EQ(p.objects[0].row, 3);
}

TEST(LevelDefinition, CarsAndAnimalsGoTheirWayOnTheGround) {
    // Swaps the only object for a car, so objects[0] below is that car.
    LoadResult r = ParseLevelDefinition(
        Replace(kGood, R"({"kind": "coin", "at": 30, "row": 3})",
                R"({"kind": "car", "at": 80, "path": [[-20, -25], [0, 0], [20, 25]]})"),
        "car.json");
    ASSERT_TRUE(r.level) << r.error;
    const LevelLayout layout = LayOut(*r.level);
    const LaidObject& car = layout.parts[0].objects.at(0);
    ASSERT_EQ(car.path.size(), 3u);
    // The first point lies 20 m before `at` and 25 m to the side, so a car placed at `at` itself
    // would fail here.
    EXPECT_EQ(car.pose.position, car.path.front()) << "it waits at its path's start";
    EXPECT_TRUE(car.trigger) << "woken by a volume ahead on the track";
    const TrackFrame mid = layout.parts[0].path.FrameAt(80);
    EXPECT_LT(glm::distance(car.path[1], mid.position), 0.5f)
        << "[0, 0] is the track's centre at `at`";
}

TEST(LevelDefinition, BrokenFilesNameFileLineAndField) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;  // in the message, after "bad.json:"
    };
    const Case cases[] = {
        {R"("radius": 60)", R"("radius": 12)", "9: parts[0].track[1].radius: must lie in [40"},
        {R"("turn": "left")", R"("turn": "up")", "9: parts[0].track[1].turn: 'up' is not one of"},
        {R"("type": "straight", "length": 120)", R"("type": "loop", "length": 120)",
         "11: parts[0].track[3].type:"},
        {R"("slope": 10)", R"("slope": 10, "radius": 50)",
         "8: parts[0].track[0].radius: does not apply"},
        {R"("finish": 200)", R"("finish": 250)", "15: parts[0].finish: needs 30 m"},
        {R"("checkpoints": [60, 120])", R"("checkpoints": [120, 60])",
         "14: parts[0].checkpoints[1]: must lie at least 10 m after"},
        {R"("checkpoints": [60, 120])", R"("checkpoints": [60])",
         "14: parts[0].checkpoints: must hold exactly 2"},
        {R"("start": 20)", R"("start": 143)", "13: parts[0].start: lies over the gap"},
        {R"("kind": "coin")", R"("kind": "coins")", "17: parts[0].objects[0].kind:"},
        {R"("at": 30)", R"("at": 30, "colour": 2)",
         "17: parts[0].objects[0].colour: unknown field"},
        {R"("row": 3)", R"("row": 3, "x": 9)", "17: parts[0].objects[0].x: must lie in"},
        {R"("width": 12)", R"("width": "wide")", "4: width: must be a number"},
        {R"("palette": "noon",)", "", "1: palette: is missing"},
        {R"("palette": "noon",)", R"("palette": "noon", "trapGroups": [[], [], []],)",
         "3: trapGroups: only endless levels (with sections) have groups"},
        {R"("row": 3}
      ])",
         R"("row": 3}
      ],
      "modes": [[[], [], []]])",
         "19: parts[0].modes: must hold exactly 4"},
        {R"("row": 3}
      ])",
         R"("row": 3}
      ],
      "modes": [[[], [], []], [[], []], [[], [], []], [[], [], []]])",
         "19: parts[0].modes[1]: must hold one object list per difficulty (3)"},
        {R"("kind": "coin", "at": 30, "row": 3)", R"("kind": "car", "at": 30)",
         "17: parts[0].objects[0].path: is missing: a car needs the way it goes"},
        {R"("kind": "coin", "at": 30, "row": 3)", R"("kind": "animal", "at": 30)",
         "17: parts[0].objects[0].path: is missing: an animal needs the way it goes"},
        {R"("kind": "coin", "at": 30, "row": 3)", R"("kind": "coin", "row": 3)",
         "17: parts[0].objects[0].at: is missing"},
        {R"("kind": "coin", "at": 30, "row": 3)", R"("at": 30, "row": 3)",
         "17: parts[0].objects[0].kind: is missing"},
        {R"("kind": "coin", "at": 30, "row": 3)", R"("kind": "animal", "at": 30, "path": [[0, 9]])",
         "17: parts[0].objects[0].path: must hold 2 to 32"},
        {R"("kind": "coin", "at": 30, "row": 3)",
         R"("kind": "car", "at": 30, "path": [[0, -30], [10]])",
         "17: parts[0].objects[0].path[1]: must be [along, x]"},
        {R"("row": 3)", R"("row": 3, "path": [[0, 0], [5, 0]])",
         "17: parts[0].objects[0].path: only cars and animals"},
        {R"("kind": "coin", "at": 30, "row": 3)", R"("kind": "cut_trigger", "at": 30)",
         "17: parts[0].objects[0].cut: is missing: a cut trigger names"},
        {R"("kind": "coin", "at": 30, "row": 3)",
         R"("kind": "cut_trigger", "at": 30, "cut": "spin")",
         "17: parts[0].objects[0].cut: 'spin' is not one of: finish"},
        {R"("row": 3)", R"("row": 3, "cut": "finish")",
         "17: parts[0].objects[0].cut: only cut triggers"},
        {R"("kind": "coin", "at": 30, "row": 3)", R"("kind": "windmill", "at": 30, "model": "old")",
         "17: parts[0].objects[0].model: this kind has one look"},
        {R"("kind": "coin", "at": 30, "row": 3)", R"("kind": "helicopter", "at": 30, "x": 70)",
         "17: parts[0].objects[0].x: must lie in [-66, 66]"},
    };
    for (const Case& c : cases) {
        LoadResult r = ParseLevelDefinition(Replace(kGood, c.from, c.to), "bad.json");
        EXPECT_FALSE(r.level) << c.to;
        // The file name and the line must stand directly before the field, so a right message at
        // the wrong line fails.
        EXPECT_NE(r.error.find(std::string("bad.json:") + c.expected), std::string::npos)
            << "got: " << r.error;
    }
}

// The cup's file broken in its own fields: an obstacle group's entry names a section it has.
TEST(LevelDefinition, BrokenEndlessFilesNameTheField) {
    // Works on the shipped level's own text, so rewording the entries quoted below, even their
    // spacing, means adapting the patterns.
    std::ifstream in(LevelPath("lvl_endless_01"));
    // The extra parentheses keep this from being read as a function declaration. The iterator
    // copies whitespace too, which the patterns need.
    const std::string endless((std::istreambuf_iterator<char>(in)), {});
    // A file that could not be opened reads as empty and stops the test here, before Replace
    // searches it.
    ASSERT_FALSE(endless.empty());
    struct Case {
        const char* from;
        const char* to;
        const char* expected;  // in the message, after "cup.json:" and the line
    };
    // Section 8 is the first one past the valid range 0 to 7, so the upper limit is tested right
    // at its edge.
    const Case cases[] = {
        {R"(, "spread": 1, "section": 0},)", R"(, "spread": 1},)",
         ": extraGroups[0][0].section: is missing"},
        {R"({"kind": "ice_trap", "section": 0,)", R"({"kind": "ice_trap", "section": 8,)",
         ": trapGroups[0][0].section: must lie in [0, 7]"},
    };
    for (const Case& c : cases) {
        LoadResult r = ParseLevelDefinition(Replace(endless, c.from, c.to), "cup.json");
        EXPECT_FALSE(r.level) << c.to;
        // rfind with position 0 only matches at the very start. The line is left open because it
        // moves whenever the shipped file is edited.
        EXPECT_EQ(r.error.rfind("cup.json:", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << "got: " << r.error;
    }
}

// A part of `count` straight segments of `length` metres, with its start and finish.
std::string PartText(int count, int length) {
    // The total length must leave room after the finish at 100 m; the callers use straights of
    // 2000 m. A comma goes before every segment but the first.
    std::string track;
    for (int i = 0; i < count; ++i)
        track += std::string(i ? "," : "") + R"({"type": "straight", "length": )" +
                 std::to_string(length) + "}";
    return R"({"track": [)" + track + R"(], "start": 20, "finish": 100})";
}

// Wraps ready-made parts in an otherwise valid level; several parts must already be joined by
// commas.
std::string Level(const std::string& parts) {
    return R"({"name": "lvl_test", "palette": "noon", "width": 12, "parts": [)" + parts + "]}";
}

// Numbers no float holds, nesting no level needs, and tracks longer than the builder and the
// physics take are refused with the limit named.
TEST(LevelDefinition, InputsBeyondTheLimitsAreRefusedNotCrashedOn) {
    // Each text passes the earlier limits and trips one. 1e400 does not fit a double and fails in
    // the parser, while 1e300 parses but fits no float. The seeds sit at the ends of the 64-bit
    // integers. Four parts of 8000 m reach 32000 m only with the last, hence parts[3]. Six
    // straights make 12000 m, well under the length limit, but at 20 triangles per metre that is
    // 240000.
    const std::pair<std::string, const char*> cases[] = {
        {Replace(kGood, R"("width": 12)", R"("width": 1e400)"), "not a level (["},
        {Replace(kGood, R"("width": 12)", R"("width": -1e400)"), "not a level (["},
        {Replace(kGood, R"("radius": 60)", R"("radius": 1e300)"), "radius: must lie in [40"},
        {Replace(kGood, R"("width": 12)", R"("width": 12, "seed": 18446744073709551615)"),
         "seed: must lie in [0"},
        {Replace(kGood, R"("width": 12)", R"("width": 12, "seed": -9223372036854775807)"),
         "seed: must lie in [0"},
        {Replace(kGood, R"([60, 120])", R"([60, 1e300])"), "checkpoints[1]: must lie in"},
        {Replace(kGood, R"("row": 3)", R"("row": 0)"), "row: must lie in [1, 12]"},
        {std::string(100000, '['), "nested deeper than 32"},
        {Replace(kGood, R"("objects": [)", R"("objects": )" + std::string(40, '[')),
         "nested deeper than 32"},
        {Level(PartText(100, 2000)),
         "parts[0].track: brings the level's track to 200000 m; the "
         "limit is 30000 m"},
        {Level(PartText(4, 2000) + "," + PartText(4, 2000) + "," + PartText(4, 2000) + "," +
               PartText(4, 2000)),
         "parts[3].track: brings the level's track to 32000 m"},
        {Level(PartText(6, 2000)),
         "parts[0].track: makes a ground of up to 240000 triangles; the "
         "limit is 200000"},
    };
    for (const auto& [text, expected] : cases) {
        LoadResult r = ParseLevelDefinition(text, "bad.json");
        EXPECT_FALSE(r.level) << expected;
        EXPECT_NE(r.error.find(expected), std::string::npos) << "got: " << r.error;
    }
    // The counterpart just below the limits: 8000 m at the same 20 triangles per metre is 160000,
    // so a long but allowed level still loads.
    EXPECT_TRUE(ParseLevelDefinition(Level(PartText(4, 2000)), "long.json").level);
}

// The loader bounds the ground by counting rather than building it; the count must hold.
TEST(LevelDefinition, TheGroundTriangleBoundHoldsForEveryShippedPart) {
    for (const std::string& name : LevelSceneNames()) {
        LoadResult r = LoadLevelDefinition(LevelPath(name));
        ASSERT_TRUE(r.level) << r.error;
        for (const Part& part : r.level->parts) {
            // The empty last argument leaves set pieces out, so only the bare ground is measured.
            const TrackPath path(part.track, r.level->width, {});
            const size_t bound = GroundTriangleBound(path);
            const GroundMeshes ground = BuildGround(path, r.level->seed);
            // The view mesh is counted by its positions, three to a triangle, whereas the
            // colliders below share vertices and are counted by their indices.
            const size_t rendered = ground.render.positions.size() / 3;
            EXPECT_LE(rendered, bound) << name;
            // Keeps the bound within about a tenth: for a bound of 100000 the ground must have at
            // least 90000 triangles. A looser bound would refuse levels that could be built.
            EXPECT_GE(rendered, bound * 9 / 10) << name;  // and is not loose
            // Each collider is held to the bound by itself, not their sum.
            for (const TriangleMesh& m : ground.colliders) EXPECT_LE(m.indices.size() / 3, bound);
        }
    }
}

// The ground's view mesh is made once for the ground and the pieces' walls: the walls' count is
// exactly what the pieces add to it (an undercount grows the whole mesh again while laying it).
TEST(LevelDefinition, TheWallsCountIsWhatThePiecesAddToTheGroundsViewMesh) {
    // Counts the parts that have walls; without any, the comparison below would hold trivially
    // with 0 on both sides.
    size_t walled = 0;
    for (const std::string& name : LevelSceneNames()) {
        LoadResult r = LoadLevelDefinition(LevelPath(name));
        ASSERT_TRUE(r.level) << r.error;
        const LevelLayout layout = LayOut(*r.level);
        // The loop pairs laid parts with defined parts by index, so their counts must match first.
        ASSERT_EQ(layout.parts.size(), r.level->parts.size()) << name;
        for (size_t i = 0; i < layout.parts.size(); ++i) {
            const LaidPart& laid = layout.parts[i];
            const Part& part = r.level->parts[i];
            // The pieces are passed here because they may shape the ground itself; what is left
            // out of this mesh is their walls. Path and seed are the same as for the laid part, so
            // the difference to its mesh is the walls alone.
            const size_t bare =
                BuildGround(laid.path, r.level->seed, part.pieces).render.positions.size() / 3;
            const size_t walls = WallViewTriangles(laid.path, part.pieces);
            // Equality, not a bound: a surplus would waste memory and a shortfall would force the
            // mesh to grow.
            EXPECT_EQ(laid.ground.render.positions.size() / 3, bare + walls) << name << " " << i;
            walled += walls > 0;
        }
    }
    EXPECT_GT(walled, 0u);  // some shipped part has walls
}

TEST(LevelDefinition, SyntaxErrorsAndMissingFilesAreReportedNotThrown) {
    // The stray word stands on the third line, which the message must give.
    LoadResult r = ParseLevelDefinition("{\n  \"name\": \"x\",\n  oops\n}", "syntax.json");
    EXPECT_FALSE(r.level);
    EXPECT_NE(r.error.find("syntax.json:3: not valid JSON"), std::string::npos) << r.error;
    // With no text to point into, the message has to carry the full path.
    LoadResult missing = LoadLevelDefinition("/nonexistent/lvl_99.json");
    EXPECT_FALSE(missing.level);
    EXPECT_NE(missing.error.find("/nonexistent/lvl_99.json"), std::string::npos);
}

TEST(MapTable, HundredEntriesWhoseFirstPagesPointAtExistingScenesAndParts) {
    MapTable map = LoadMapTable(LevelPath("map"));
    ASSERT_TRUE(map.error.empty()) << map.error;
    // Has to stop the test on failure, since the entries are indexed directly below.
    ASSERT_EQ(map.entries.size(), 100u);
    EXPECT_EQ(map.entries[0].Code(), "010000");
    EXPECT_EQ(map.entries[0].SceneName(), "lvl_01");
    // Loads the level behind each of the first ten entries; the rest are only counted.
    for (int i = 0; i < 10; ++i) {
        const MapEntry& e = map.entries[i];
        LoadResult level = LoadLevelDefinition(LevelPath(e.SceneName()));
        ASSERT_TRUE(level.level) << level.error;
        // Parts count from 0, so an index equal to the number of parts is already out of range.
        EXPECT_LT(e.part, static_cast<int>(level.level->parts.size())) << "map index " << i;
    }
}

TEST(MapTable, BrokenEntriesNameTheField) {
    std::string text = "{\"levels\": [\n";
    for (int i = 0; i < 100; ++i)
        text += std::string(i ? ",\n" : "") + "{\"index\": " + std::to_string(i) +
                ", \"scene\": 1, \"type\": " + (i == 42 ? "7" : "0") + ", \"part\": 0}";
    text += "\n]}";
    MapTable map = ParseMapTable(text, "map.json");
    // One bad entry empties the whole table, so a caller never gets a map with holes.
    EXPECT_TRUE(map.entries.empty());
    EXPECT_NE(map.error.find("map.json:44: levels[42].type: must lie in [0, 3]"), std::string::npos)
        << map.error;
    // The pattern includes type 7, which only entry 42 has, and sets it back to 0, so the scene is
    // the only thing wrong. 4294967297 is 2^32 + 1: cut to 32 bits it would become 1, a valid
    // scene, so the range must be checked before narrowing.
    const std::pair<std::string, const char*> cases[] = {
        {Replace(text, "\"scene\": 1, \"type\": 7", "\"scene\": 4294967297, \"type\": 0"),
         "levels[42].scene: must lie in [0, 99]"},
        {Replace(text, "\"scene\": 1, \"type\": 7", "\"scene\": -1, \"type\": 0"),
         "levels[42].scene: must lie in [0, 99]"},
        {std::string(100000, '['), "nested deeper than 32"},
        {"{\"levels\": 1e400}", "not valid JSON"}};
    for (const auto& [broken, expected] : cases) {
        MapTable m = ParseMapTable(broken, "map.json");
        EXPECT_TRUE(m.entries.empty()) << expected;
        EXPECT_NE(m.error.find(expected), std::string::npos) << m.error;
    }
}

}  // namespace
}  // namespace content::levels
