// The level review: the shipped levels and map pass it, and each kind of problem is found in a
// small broken copy of a good folder, with the file and the object named.
#include "content/levels/level_check.h"

#include "engine/platform/paths.h"
#include "tests/support/process.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace content::levels {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The balance table's figures, as the game reads them.
const ModeTargets kTargets{{70, 75, 80}, 23, {8, 7, 6}};

// One rule stands for a row of objects from `at` to `to`, both ends included: 100 to 140 every 40
// makes two, as the gate case below expects in its message.
json Rule(const char* kind, float at, float to, float every) {
    return {{"kind", kind}, {"at", at}, {"to", to}, {"every", every}};
}

// 900 m with a narrows at 500-560 m: long enough that the clock needs its time pickups.
json GoodLevel() {
    // Indexed as modes[mode][difficulty], each cell a list of objects. Mode 0 starts with empty
    // lists; modes 1, 2 and 3 hold time pickups, gates and crystals.
    json modes = json::array();
    modes.push_back({json::array(), json::array(), json::array()});
    for (const char* kind : {"time", "gate", "crystal"}) {
        json variants = json::array();
        // The braces wrap the rule in a list of its own, so an object a broken case appends to
        // such a variant gets index 1.
        for (int d = 0; d < 3; ++d) variants.push_back({Rule(kind, 60, 820, 40)});
        modes.push_back(variants);
    }
    // The order of the objects matters: broken cases address them by index (1 car, 5 helicopter, 7
    // windmill, 8 cut trigger), and an object they append becomes objects[9]. The track adds up to
    // 500 + 20 + 40 + 20 + 320 = 900 m. A new object has to go at the end, and the indices in
    // kBroken have to follow.
    return {{"name", "lvl_01"},
            {"palette", "noon"},
            {"width", 12},
            {"parts",
             {{{"track",
                {{{"type", "straight"}, {"length", 500}, {"slope", 10}},
                 {{"type", "straight"}, {"length", 20}, {"width", 8}},
                 {{"type", "straight"}, {"length", 40}},
                 {{"type", "straight"}, {"length", 20}, {"width", 12}},
                 {{"type", "straight"}, {"length", 320}}}},
               {"start", 20},
               {"checkpoints", {300, 600}},
               {"finish", 850},
               {"objects",
                {Rule("coin", 40, 800, 50),
                 {{"kind", "car"}, {"at", 200}, {"path", {{-30, -30}, {0, 0}, {30, 30}}}},
                 // The moving dressing of a daytime part, and the finish's cut trigger.
                 {{"kind", "rolling"}, {"at", 700}, {"x", -3}},
                 {{"kind", "vehicle"}, {"at", 330}, {"x", -20}},
                 {{"kind", "animal"}, {"at", 420}, {"path", {{0, 22}, {15, 30}, {30, 22}}}},
                 {{"kind", "helicopter"}, {"at", 246}, {"x", 19}},
                 {{"kind", "pennants"}, {"at", 484}, {"x", -11}},
                 {{"kind", "windmill"}, {"at", 158}, {"x", -24}},
                 {{"kind", "cut_trigger"}, {"at", 862}, {"cut", "finish"}}}},
               {"modes", modes}}}}};
}

// All hundred entries lead to part 0 of lvl_01 and their types cycle through 0 to 3, so each mode
// is used by 25 entries. A broken variant must still be reported once, not once per entry.
json GoodMap() {
    json levels = json::array();
    for (int i = 0; i < 100; ++i)
        levels.push_back({{"index", i}, {"scene", 1}, {"type", i % 4}, {"part", 0}});
    return {{"levels", levels}};
}

// Holds a level and a map on disk for one check and deletes the folder when it goes out of scope,
// also when an ASSERT leaves the test early.
struct Folder {
    fs::path dir = testing_support::FreshFolder("level-check");
    ~Folder() { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is fully on disk
        // before Check reads it. Writing the same name again replaces the content.
        std::ofstream(dir / name) << text;
    }
    std::vector<LevelProblem> Check() const { return CheckLevels(dir.string(), kTargets); }
};

// Used as the failure message, so that an unexpected count shows which problems were found.
std::string Describe(const std::vector<LevelProblem>& problems) {
    std::string out;
    for (const auto& p : problems) out += "  [" + p.kind + "] " + p.Text() + "\n";
    return out;
}

TEST(LevelCheck, TheGoodFixtureHasNoProblems) {
    Folder f;
    f.Write("lvl_01.json", GoodLevel().dump(1));
    f.Write("map.json", GoodMap().dump(1));
    const auto problems = f.Check();
    EXPECT_TRUE(problems.empty()) << Describe(problems);
    // At night a windmill's sails would not read: a night part goes without one.
    json night = GoodLevel();
    night["palette"] = "night";
    json& objects = night["parts"][0]["objects"];
    // remove_if only moves the kept objects forward; the erase around it cuts off the leftover
    // tail.
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const json& o) { return o["kind"] == "windmill"; }),
                  objects.end());
    // Replaces the noon level in the same folder; the map written earlier still applies.
    f.Write("lvl_01.json", night.dump(1));
    EXPECT_TRUE(f.Check().empty()) << Describe(f.Check());
}

// `breakIt` edits fresh copies of the good level and map. `kind`, `file` and `object` must match
// the reported problem exactly, while `says` only has to occur in its message.
struct BrokenCase {
    const char* fault;
    std::function<void(json& level, json& map)> breakIt;
    std::string kind, file, object, says;
};

// Returns a reference into the caller's level, so edits made through it change the level that gets
// written.
json& Part0(json& level) {
    return level["parts"][0];
}

// Every case must cause exactly one problem, so an edit may not disturb anything else the check
// looks at. The counts in the messages can be followed: gates from 100 to 140 m every 40 are 2,
// and two time pickups at the third difficulty give 23 + 2 × 6 = 35 s.
const BrokenCase kBroken[] = {
    {"a map entry names a scene with no file",
     [](json&, json& map) { map["levels"][5]["scene"] = 2; }, "scene", "map.json", "levels[5]",
     "lvl_02 has no level file"},
    {"a map entry names a part the scene lacks",
     [](json&, json& map) { map["levels"][6]["part"] = 1; }, "part", "map.json", "levels[6]",
     "no part 1"},
    {"a crystal entry's variant has no crystals",
     [](json& l, json&) { Part0(l)["modes"][3][1] = json::array(); }, "mode", "lvl_01.json",
     "parts[0].modes[3][1]", "no crystals"},
    {"a timed entry's variant has no time pickups",
     [](json& l, json&) { Part0(l)["modes"][1][0] = json::array(); }, "mode", "lvl_01.json",
     "parts[0].modes[1][0]", "no time pickups"},
    {"a gate entry's variant has no gates",
     [](json& l, json&) { Part0(l)["modes"][2][2] = json::array(); }, "mode", "lvl_01.json",
     "parts[0].modes[2][2]", "no gates"},
    {"a gate variant with fewer gates than a gate run needs",
     [](json& l, json&) { Part0(l)["modes"][2][0] = {Rule("gate", 100, 140, 40)}; }, "targets",
     "lvl_01.json", "parts[0].modes[2][0]", "2 gates"},
    {"too few crystals for the difficulty's share",
     [](json& l, json&) { Part0(l)["modes"][3][2] = {Rule("crystal", 100, 200, 50)}; }, "targets",
     "lvl_01.json", "parts[0].modes[3][2]", "target of 2"},
    {"too few time pickups for the clock to last the run",
     [](json& l, json&) { Part0(l)["modes"][1][2] = {Rule("time", 100, 150, 50)}; }, "targets",
     "lvl_01.json", "parts[0].modes[1][2]", "2 time pickups give 35 s"},
    {"blockers close the track before a checkpoint",
     [](json& l, json&) {
         // Four barriers 3 m apart cover the 12 m width, which runs from -6 to 6. At 250 m they
         // stand before the first checkpoint at 300 m, so that checkpoint is the object named.
         for (float x : {-4.5f, -1.5f, 1.5f, 4.5f})
             Part0(l)["objects"].push_back(
                 {{"kind", "blocker"}, {"model", "barrier"}, {"at", 250}, {"x", x}});
     },
     "checkpoint", "lvl_01.json", "parts[0].checkpoints[0]", "blockers close the track at 250 m"},
    {"blockers close the track between the last checkpoint and the finish",
     [](json& l, json&) {
         // The same wall at 700 m lies past the last checkpoint at 600 m, so only the finish at
         // 850 m is cut off.
         for (float x : {-4.5f, -1.5f, 1.5f, 4.5f})
             Part0(l)["objects"].push_back(
                 {{"kind", "blocker"}, {"model", "barrier"}, {"at", 700}, {"x", x}});
     },
     "checkpoint", "lvl_01.json", "parts[0].finish", "the finish at 850 m cannot be reached"},
    {"blockers of one difficulty's variant close the track",
     [](json& l, json&) {
         // This wall exists only in the third difficulty's list of mode 0. The message must name
         // that list, because the part's common objects leave the track open.
         for (float x : {-4.5f, -1.5f, 1.5f, 4.5f})
             Part0(l)["modes"][0][2].push_back(
                 {{"kind", "blocker"}, {"model", "barrier"}, {"at", 250}, {"x", x}});
     },
     "checkpoint", "lvl_01.json", "parts[0].checkpoints[0]", "(parts[0].modes[0][2][0]"},
    {"an obstacle beside the track at a narrows",
     [](json& l, json&) {
         // At 530 m the track is 8 m wide, from -4 to 4, so x = 5 lies outside; on the usual 12 m
         // it would be inside.
         Part0(l)["objects"].push_back({{"kind", "breakable"}, {"at", 530}, {"x", 5}});
     },
     "placement", "lvl_01.json", "parts[0].objects[9]", "outside the track"},
    {"a pickup past the finish",
     [](json& l, json&) {
         // Past the finish at 850 m but still on the 900 m track, so it is the finish that rules
         // it out.
         Part0(l)["objects"].push_back({{"kind", "coin"}, {"at", 860}});
     },
     "placement", "lvl_01.json", "parts[0].objects[9]", "past the finish"},
    {"a pickup behind the start",
     [](json& l, json&) {
         // The start is at 20 m, so a heart at 10 m could never be reached.
         Part0(l)["modes"][0][0] = {{{"kind", "heart"}, {"at", 10}}};
     },
     "placement", "lvl_01.json", "parts[0].modes[0][0][0]", "behind the start"},
    {"a crystal under a jump's flight",
     [](json& l, json&) {
         // Splits the first straight around a jump. The ramp runs from 215 to 225 m, the take-off
         // point named in the message, and the 6 m gap ends at 231 m. The added crystal at 236 m
         // is therefore past the gap yet still under the flight. The rule's own crystals at 220
         // and 260 m must stay clear of it, or there would be more than one problem.
         json& track = Part0(l)["track"];
         track[0] = {{"type", "straight"}, {"length", 215}, {"slope", 10}};
         track.insert(
             track.begin() + 1,
             json{{"type", "jump"}, {"ramp", 10}, {"height", 1.2}, {"gap", 6}, {"drop", 1}});
         track.insert(track.begin() + 2, json{{"type", "straight"}, {"length", 279}});
         Part0(l)["modes"][3][1].push_back({{"kind", "crystal"}, {"at", 236}});
     },
     "placement", "lvl_01.json", "parts[0].modes[3][1][1]",
     "crystal at 236 m lies under the flight off the jump at 225 m"},
    {"a crystal off the line on ice",
     [](json& l, json&) {
         // track[4] is the last straight, from 580 m on. The rule's crystals there give no x and
         // must pass; only the added one at x = 1.5 may be reported.
         Part0(l)["track"][4]["surface"] = "ice";
         Part0(l)["modes"][3][0].push_back({{"kind", "crystal"}, {"at", 700}, {"x", 1.5}});
     },
     "placement", "lvl_01.json", "parts[0].modes[3][0][1]",
     "crystal at 700 m lies on ice up to 1.5 m off the centre"},
    {"a crystal at a breakable",
     [](json& l, json&) {
         // The box goes into the objects shared by all modes, but only the third crystal variant
         // gets a crystal beside it, half a metre across at the same 310 m.
         Part0(l)["objects"].push_back(
             {{"kind", "breakable"}, {"model", "box"}, {"at", 310}, {"x", 1}});
         Part0(l)["modes"][3][2].push_back({{"kind", "crystal"}, {"at", 310}, {"x", 1.5}});
     },
     "placement", "lvl_01.json", "parts[0].modes[3][2][1]",
     "crystal at 310 m stands 0.0 m from the breakable (box) 1.0 m off the centre"},
    {"a car crosses with its trigger behind the start",
     [](json& l, json&) { Part0(l)["objects"][1]["at"] = 50; }, "crossing", "lvl_01.json",
     "parts[0].objects[1]", "without a trigger"},
    {"a car's way meets the track before its trigger",
     [](json& l, json&) {
         // Path points are [along, x] relative to `at`: the car drives straight across at 400 - 45
         // = 355 m.
         Part0(l)["objects"].push_back(
             {{"kind", "car"}, {"at", 400}, {"path", {{-45, -30}, {-45, 30}}}});
     },
     "crossing", "lvl_01.json", "parts[0].objects[9]", "crosses the track at 355 m without"},
    {"an animal's way crosses the track",
     [](json& l, json&) {
         // Runs from x = -20 at 400 m to x = 20 at 410 m, so it passes over the centre at about
         // 405 m.
         Part0(l)["objects"].push_back(
             {{"kind", "animal"}, {"at", 400}, {"path", {{0, -20}, {10, 20}}}});
     },
     "crossing", "lvl_01.json", "parts[0].objects[9]", "animals run with no trigger"},
    {"a part without a helicopter", [](json& l, json&) { Part0(l)["objects"].erase(5); },
     "dressing", "lvl_01.json", "parts[0].objects",
     "no helicopter among the objects of every mode"},
    {"a daytime part without a windmill", [](json& l, json&) { Part0(l)["objects"].erase(7); },
     "dressing", "lvl_01.json", "parts[0].objects", "no windmill"},
    {"a finish without its cut trigger", [](json& l, json&) { Part0(l)["objects"].erase(8); },
     "dressing", "lvl_01.json", "parts[0].objects", "no cut trigger past the finish (850 m)"},
};

TEST(LevelCheck, EachBrokenFixtureNamesItsFileAndObject) {
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.fault);
        // Built anew for each case, so that one case's damage does not reach the next.
        json level = GoodLevel(), map = GoodMap();
        c.breakIt(level, map);
        Folder f;
        f.Write("lvl_01.json", level.dump(1));
        f.Write("map.json", map.dump(1));
        const auto problems = f.Check();
        // More than one problem also fails, since it would mean the edit broke something besides
        // the fault named. A failure here ends the whole test, leaving later cases unrun.
        ASSERT_EQ(problems.size(), 1u) << Describe(problems);
        const LevelProblem& p = problems.front();
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.file, c.file);
        EXPECT_EQ(p.object, c.object);
        // A problem inside a file that parses must point at a real line; 0 is what a file that
        // cannot be opened gets.
        EXPECT_GT(p.line, 0);
        EXPECT_NE(p.message.find(c.says), std::string::npos) << p.message;
    }
}

TEST(LevelCheck, FilesThatDoNotLoadAreProblemsAndTheirEntriesLeadNowhere) {
    Folder f;
    f.Write("lvl_01.json", "{\"name\": \"lvl_01\",\n \"width\": }");
    f.Write("map.json", GoodMap().dump(1));
    const auto problems = f.Check();
    // One problem for the unreadable level and one for each of the 100 map entries that lead to
    // it.
    ASSERT_EQ(problems.size(), 101u) << Describe(problems);
    EXPECT_EQ(problems[0].kind, "file");
    EXPECT_NE(problems[0].Text().find("lvl_01.json:2: not valid JSON"), std::string::npos)
        << problems[0].Text();
    EXPECT_EQ(problems[1].kind, "scene");
    EXPECT_NE(problems[1].message.find("does not load"), std::string::npos);

    // The level is still broken here, so other problems may come first; the map's own is expected
    // last.
    fs::remove(f.dir / "map.json");
    const auto noMap = f.Check();
    ASSERT_FALSE(noMap.empty());
    EXPECT_EQ(noMap.back().Text(), "map.json:0: cannot open the file");
}

TEST(LevelCheck, ShippedLevelsAndMapPass) {
    // Checks the real content folder against the same targets as the fixtures, so a level edit
    // that breaks a rule fails here.
    const fs::path folder = engine::platform::Paths::Content("levels");
    const auto problems = CheckLevels(folder.string(), kTargets);
    EXPECT_TRUE(problems.empty()) << Describe(problems);
}

}  // namespace
}  // namespace content::levels
