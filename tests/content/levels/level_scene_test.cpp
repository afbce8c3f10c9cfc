// Built level scenes: the objects the game looks for are there, in order, with the volumes
// and tags it expects; the ground is tagged everywhere and catches a sledge leaving the track.
#include "content/levels/level_builder.h"
#include "content/levels/level_object.h"
#include "content/levels/level_scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/paths.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

namespace content::levels {
namespace {

using engine::core::GameObject;
using engine::core::SceneManager;

// Loads the built level scenes by name and checks the resulting object tree and its physics. A
// test first calls Load, which registers the scenes, loads one and keeps the root object named
// after it in root_; Named then gathers descendants by name from any subtree, and the expectations
// run on those lists. The ground test also casts rays into the loaded scene. Two tests register
// and load by themselves, because one passes its own part chooser and the other loads a
// deliberately broken file.
class LevelScene : public testing_support::EngineTest {
  protected:
    void Load(const std::string& name) {
        RegisterLevelScenes();
        SceneManager::LoadScene(name);
        for (GameObject* r : SceneManager::GetActiveScene().GetRootGameObjects())
            if (r->name() == name) root_ = r;
        ASSERT_NE(root_, nullptr);
    }
    // Collects matches in visiting order, which the tests rely on when they treat the first marker
    // as the start. Inactive objects are left out unless the last argument is true, so a count
    // over switched-off parts or groups must pass it.
    std::vector<GameObject*> Named(GameObject* under, const std::string& name,
                                   bool inactive = false) {
        std::vector<GameObject*> out;
        under->VisitDepthFirst(inactive, [&](const GameObject& o) {
            // The visitor only hands out const objects, while the tests need mutable pointers for
            // further lookups, hence the cast.
            if (o.name() == name) out.push_back(const_cast<GameObject*>(&o));
            return true;
        });
        return out;
    }
    GameObject* root_ = nullptr;
};

// Distance of p along the polyline from its first point (the measure the game's progress uses,
// simplified to the nearest segment).
float Along(const std::vector<glm::vec3>& path, const glm::vec3& p) {
    // Projects p onto each segment, clamped to its ends, and keeps the nearest. For points at z =
    // 0, 10, 20 and p at x = 3, z = 14, the first segment clamps to its end at distance 5, the
    // second gives t = 0.4 at distance 3, so the result is 10 + 4 = 14. Neighbouring points must
    // differ, since the squared segment length is the divisor. A path of fewer than two points
    // yields 0.
    float best = 1e9f, at = 0, walked = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        glm::vec3 d = path[i + 1] - path[i];
        float t = glm::clamp(glm::dot(p - path[i], d) / glm::dot(d, d), 0.0f, 1.0f);
        float dist = glm::length(path[i] + d * t - p);
        // Strictly less, so of two equally near segments the earlier one wins. The comma keeps
        // both assignments under the one condition.
        if (dist < best) best = dist, at = walked + t * glm::length(d);
        walked += glm::length(d);
    }
    return at;
}

TEST_F(LevelScene, TrainingHasStartCheckpointsFinishAndAPathAroundThem) {
    Load("lvl_training");
    GameObject* flow = root_->FindChild("IngameFlow");
    ASSERT_NE(flow, nullptr);
    auto markers = Named(flow, "Checkpoint");
    ASSERT_EQ(markers.size(), 3u);
    // The first marker stands for the start and carries no collider, which is why the trigger loop
    // below begins at index 1.
    EXPECT_EQ(markers[0]->GetComponent<engine::physics::Collider>(), nullptr)
        << "the start cannot be passed";
    for (size_t i = 1; i < markers.size(); ++i) {
        auto* s = markers[i]->GetComponent<engine::physics::SphereCollider>();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isTrigger());
    }
    auto finishes = Named(flow, "Finish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_TRUE(finishes[0]->GetComponent<engine::physics::BoxCollider>()->isTrigger());

    std::vector<glm::vec3> path;
    for (GameObject* p : Named(flow, "CheckProgress")) path.push_back(p->transform().position());
    ASSERT_GE(path.size(), 20u);
    // The first segment holds the start; the finish lies before the last point.
    glm::vec3 start = markers[0]->transform().position();
    glm::vec3 a = path[0], b = path[1];
    // Both sides are scaled by the segment's length, so this pair says that the start's projection
    // falls strictly between the first two path points.
    EXPECT_LT(glm::dot(start - a, b - a), glm::dot(b - a, b - a));
    EXPECT_GT(glm::dot(start - a, b - a), 0.0f);
    float finishAt = Along(path, finishes[0]->transform().position());
    // The last point projects onto the end of the last segment, so this is the whole length of the
    // path.
    float total = Along(path, path.back());
    EXPECT_LT(finishAt, total - 5);
    // Checkpoints lie on the path, in order, between start and finish.
    float prev = Along(path, start);
    for (size_t i = 1; i < markers.size(); ++i) {
        glm::vec3 p = markers[i]->transform().position();
        float at = Along(path, p);
        // Each checkpoint must lie more than 10 units of path beyond the one before it, the first
        // one beyond the start.
        EXPECT_GT(at, prev + 10);
        prev = at;
    }
    EXPECT_GT(finishAt, prev);
}

TEST_F(LevelScene, TravelScenesHoldOnePartPerVariantWithFourModesOfThreeDifficulties) {
    for (const char* name : {"lvl_01", "lvl_02", "lvl_03", "lvl_04"}) {
        SCOPED_TRACE(name);
        Load(name);
        GameObject* parts = root_->FindChild("Parts");
        ASSERT_NE(parts, nullptr);
        ASSERT_GE(parts->transform().childCount(), 2);
        for (int i = 0; i < parts->transform().childCount(); ++i) {
            GameObject& part = parts->transform().GetChild(i)->gameObject();
            // Only the first part is active after loading, so the searches below have to include
            // inactive objects to count anything in the others.
            EXPECT_EQ(part.activeSelf(), i == 0);
            EXPECT_EQ(Named(&part, "Checkpoint", true).size(), 3u);
            EXPECT_EQ(Named(&part, "Finish", true).size(), 1u);
            GameObject* types = part.FindChild("Types");
            ASSERT_NE(types, nullptr);
            ASSERT_EQ(types->transform().childCount(), 4);
            // Three children stand for the difficulties; the mode at index 2 has a fourth child
            // besides.
            for (int t = 0; t < 4; ++t)
                EXPECT_EQ(types->transform().GetChild(t)->childCount(), t == 2 ? 4 : 3);
        }
        // The mode objects sit where the modes expect them.
        GameObject& part0 = parts->transform().GetChild(0)->gameObject();
        auto* types = part0.FindChild("Types");
        // The child index under Types is the mode number: 1 holds time items, 2 the check gates, 3
        // the crystals.
        EXPECT_FALSE(
            Named(&types->transform().GetChild(1)->gameObject(), "ItemTime", true).empty());
        auto gates =
            Named(&types->transform().GetChild(2)->gameObject(), "IngameTypeCheckItem", true);
        ASSERT_FALSE(gates.empty());
        EXPECT_NE(gates[0]->FindChild("IngameTypeCheckTrigger"), nullptr);
        EXPECT_FALSE(
            Named(&types->transform().GetChild(3)->gameObject(), "ItemCrystal", true).empty());
    }
}

// A scene that plays one part fills only that one, in its own place among the parts: the
// others stand empty, so the parts keep their numbers, and a number the level does not have
// fills them all.
TEST_F(LevelScene, ASceneThatPlaysOnePartFillsOnlyThatOne) {
    // Loads lvl_01 with a chooser that always answers playedPart and returns one entry per part,
    // empty where the part has no finish. ASSERT macros need a void function, so a missing Parts
    // object gives an empty list instead, which the size checks on the results catch.
    auto finishes = [&](int playedPart) {
        RegisterLevelScenes([playedPart] { return playedPart; });
        SceneManager::LoadScene("lvl_01");
        GameObject* parts = nullptr;
        for (GameObject* r : SceneManager::GetActiveScene().GetRootGameObjects())
            if (r->name() == "lvl_01") parts = r->FindChild("Parts");
        std::vector<std::optional<glm::vec3>> out;
        if (!parts) return out;
        for (int i = 0; i < parts->transform().childCount(); ++i) {
            GameObject& part = parts->transform().GetChild(i)->gameObject();
            // Which part is active does not follow the part played: the first stays the active one
            // even when another is filled.
            EXPECT_EQ(part.activeSelf(), i == 0) << "part " << i;
            GameObject* finish = part.FindChild("Finish");
            out.push_back(finish ? std::optional(finish->transform().position()) : std::nullopt);
        }
        return out;
    };
    // No part has the number -1, so all are filled; this run is the baseline for the comparisons
    // below.
    const auto all = finishes(-1);
    ASSERT_GE(all.size(), 2u);
    for (const auto& f : all) ASSERT_TRUE(f.has_value());
    for (int played = 0; played < static_cast<int>(all.size()); ++played) {
        SCOPED_TRACE("playing part " + std::to_string(played));
        const auto one = finishes(played);
        ASSERT_EQ(one.size(), all.size());
        for (size_t i = 0; i < one.size(); ++i) {
            EXPECT_EQ(one[i].has_value(), static_cast<int>(i) == played) << "part " << i;
            if (one[i]) {
                // Compared exactly, so a part's layout may not depend on whether its neighbours
                // were built.
                EXPECT_EQ(*one[i], *all[i]) << "the part's own layout";
            }
        }
    }
    // One past the last index is the nearest number the level lacks.
    const auto beyond = finishes(static_cast<int>(all.size()));
    EXPECT_EQ(beyond, all) << "a part the level lacks: all are filled";
}

TEST_F(LevelScene, PlacedObjectsCarryTheirVolumesLayersAndData) {
    Load("lvl_01");
    GameObject* part = root_->FindChild("Part");
    struct Case {
        const char* name;
        bool trigger;
        int layer;
        const char* child;  // the wake-up volume, if the kind has one
    };
    const Case cases[] = {
        {"ItemCoin", true, kLayerPickup, nullptr},
        {"ItemHeart", true, kLayerPickup, "ItemHeartTrigger"},
        {"BreakScript", true, kLayerBreakable, nullptr},
        {"BlockObj", false, kLayerBreakable, nullptr},
        {"TrapIce", true, kLayerTrap, "TrapIceTrigger"},
        {"DynamicMove", false, kLayerMoving, "col_trigger"},
        {"objectMove", false, kLayerMoving, "objectMoveTrigger"},
        {"People", false, 0, "PeopleTrigger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only active objects are searched, and the first of each name speaks for its kind.
        auto objs = Named(part, c.name);
        ASSERT_FALSE(objs.empty());
        GameObject* o = objs[0];
        EXPECT_EQ(o->layer(), c.layer);
        EXPECT_NE(o->GetComponent<LevelObject>(), nullptr);
        // Some kinds may have no collider on the object itself, so the trigger flag is checked
        // only where there is one.
        if (auto* col = o->GetComponent<engine::physics::Collider>()) {
            EXPECT_EQ(col->isTrigger(), c.trigger);
        }
        // The wake-up volume is a separate child with a sphere trigger of its own, whatever the
        // object's own collider is.
        if (c.child) {
            GameObject* t = o->FindChild(c.child);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(t->GetComponent<engine::physics::SphereCollider>()->isTrigger());
        }
    }
    EXPECT_EQ(Named(part, "BreakScript")[0]->GetComponent<LevelObject>()->breakID, "fence");
}

TEST_F(LevelScene, GroundIsTaggedEverywhereAndCatchesLeavingTheTrack) {
    for (const char* name : {"lvl_training", "lvl_01", "lvl_endless_01"}) {
        SCOPED_TRACE(name);
        Load(name);
        const std::set<std::string> allowed{"ground_snow", "ground_ice", "Untagged",
                                            "ground_warning"};
        std::set<std::string> seen;
        // Inactive objects are included so that the ground of switched-off parts is checked as
        // well.
        for (GameObject* g : Named(root_, "Ground", true))
            for (int i = 0; i < g->transform().childCount(); ++i) {
                GameObject& s = g->transform().GetChild(i)->gameObject();
                // Children without a mesh collider cannot be hit as ground, so their tags do not
                // matter here.
                if (!s.GetComponent<engine::physics::MeshCollider>()) continue;
                EXPECT_TRUE(allowed.count(s.tag())) << s.tag();
                seen.insert(s.tag());
            }
        // Without these two, a level with no ground at all would pass the loop above.
        EXPECT_TRUE(seen.count("ground_snow"));
        EXPECT_TRUE(seen.count("ground_warning"));

        // Straight down from above the path, every point lands on a riding surface, except over
        // a jump's gap (the pit is a warning); well beyond the banks, always the warning strip.
        GameObject* section =
            root_->FindChild(std::string(name) == "lvl_endless_01" ? "Section" : "Part");
        auto points = Named(section, "CheckProgress");
        ASSERT_GT(points.size(), 10u);
        int onTrack = 0;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            glm::vec3 p = points[i]->transform().position();
            glm::vec3 along = points[i + 1]->transform().position() - p;
            // Horizontal vector across the track with the slope dropped: a heading of +z gives +x.
            // It would be undefined if two successive points lay exactly above each other.
            glm::vec3 right = glm::normalize(glm::vec3(along.z, 0, -along.x));
            engine::physics::RaycastHit hit;
            // Starting 5 above the point with a reach of 30, the ray looks down to 25 below the
            // path.
            ASSERT_TRUE(engine::physics::Physics::Raycast(
                p + glm::vec3(0, 5, 0), {0, -1, 0}, 30, engine::physics::Physics::kAllLayers, hit));
            std::string tag = hit.collider->gameObject().tag();
            EXPECT_TRUE(tag == "ground_snow" || tag == "ground_ice" || tag == "Untagged" ||
                        tag == "ground_warning")
                << tag;
            onTrack += tag != "ground_warning";
            for (float side : {-1.0f, 1.0f}) {
                // 20 units out to each side and starting 15 up; with its reach of 40 this ray also
                // ends 25 below the path point.
                glm::vec3 out = p + right * side * 20.0f + glm::vec3(0, 15, 0);
                ASSERT_TRUE(engine::physics::Physics::Raycast(
                    out, {0, -1, 0}, 40, engine::physics::Physics::kAllLayers, hit));
                EXPECT_EQ(hit.collider->gameObject().tag(), "ground_warning") << "point " << i;
            }
        }
        // With 50 points, 49 rays are cast and more than 45 must hit a riding surface, which
        // leaves room for at most three over a gap.
        EXPECT_GT(onTrack, static_cast<int>(points.size()) * 9 / 10);
    }
}

TEST_F(LevelScene, EndlessHasEightSectionsTeleportsFiveGroupsAndThreeTrapGroups) {
    Load("lvl_endless_01");
    GameObject* mode = root_->FindChild("EndlessMode");
    ASSERT_NE(mode, nullptr);
    auto sections = Named(mode, "Section", true);
    ASSERT_EQ(sections.size(), 8u);
    for (GameObject* s : sections) {
        EXPECT_NE(s->FindChild("StartPath"), nullptr);
        EXPECT_GT(Named(s, "CheckProgress").size(), 10u);
        GameObject* tp = s->FindChild("EndlessTeleport");
        ASSERT_NE(tp, nullptr);
        EXPECT_TRUE(tp->GetComponent<engine::physics::BoxCollider>()->isTrigger());
    }
    // The hidden groups start inactive, so they are found only with the inactive flag set.
    auto hidden = Named(mode, "HiddenPart", true);
    ASSERT_EQ(hidden.size(), 5u);
    for (GameObject* h : hidden) {
        EXPECT_FALSE(h->activeSelf());
        EXPECT_GT(h->transform().childCount(), 0);
    }
    GameObject* traps = root_->FindChild("Traps");
    ASSERT_NE(traps, nullptr);
    ASSERT_EQ(traps->transform().childCount(), 3);
    // The endless flow has a single marker, unlike the three of the other levels.
    EXPECT_EQ(Named(root_->FindChild("IngameFlow"), "Checkpoint").size(), 1u);
}

// Object names and world positions, depth-first: two builds must agree exactly.
std::vector<std::string> Snapshot(GameObject* root) {
    std::vector<std::string> out;
    // Inactive objects are visited too, and the order of the lines counts. Positions are compared
    // as text with six decimals.
    root->VisitDepthFirst(true, [&](const GameObject& o) {
        glm::vec3 p = o.transform().position();
        out.push_back(o.name() + " " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                      std::to_string(p.z));
        return true;
    });
    return out;
}

TEST_F(LevelScene, BuildingIsDeterministic) {
    Load("lvl_02");
    // The snapshot holds plain strings, so it stays usable after the second Load replaces root_.
    auto first = Snapshot(root_);
    Load("lvl_02");
    EXPECT_EQ(Snapshot(root_), first);
}

TEST_F(LevelScene, ABrokenFileLeavesACameraAndAnErrorNotACrash) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "sledge_levels_broken";
    fs::create_directories(dir / "levels");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the scene loads. The width stands on the fourth line of the text, which the expected
    // message names.
    std::ofstream(dir / "levels" / "lvl_training.json")
        << "{\n  \"name\": \"lvl_training\",\n  \"palette\": \"noon\",\n  \"width\": 99\n}";
    fs::path saved = engine::platform::Paths::ContentDir();
    engine::platform::Paths::SetContentDir(dir);
    // Capturing has to begin before registration and loading, or the error would be missed.
    engine::core::LogCapture log;
    RegisterLevelScenes();
    SceneManager::LoadScene("lvl_training");
    // The content directory is shared by the whole process, so it is put back before anything is
    // checked.
    engine::platform::Paths::SetContentDir(saved);
    EXPECT_NE(GameObject::Find("Main Camera"), nullptr);
    EXPECT_TRUE(log.Contains("lvl_training.json:4: width: must lie in"))
        << "the error names the field";
}

}  // namespace
}  // namespace content::levels
