/*
 * Checks what rays, sphere overlaps and trigger pairs report, against scenes whose distances can
 * be worked out by hand. Several tests build boxes with the fixture's helpers and then walk a
 * table of cases. Where a row carries a function that changes the scene, the rows run in order on
 * one scene and inherit what earlier rows left, so they cannot be reordered freely. Queries follow
 * the setup directly, with steps run just where a body has to move or trigger events are wanted.
 */
#include "tests/engine/physics/physics_fixture.h"

#include <functional>

namespace physics_test {
namespace {

class Queries : public PhysicsTest {};

TEST_F(Queries, RaycastHonoursTheLayerMaskAndSkipsTriggersUnlessAsked) {
    // Unit boxes centred at z 2, 5 and 10 have their near faces at 1.5, 4.5 and 9.5, the distances
    // the table expects.
    StaticBox("near", {0, 0, 5}, glm::vec3(1))->gameObject().SetLayer(3);
    StaticBox("far", {0, 0, 10}, glm::vec3(1))->gameObject().SetLayer(5);
    StaticBox("zone", {0, 0, 2}, glm::vec3(1), true);
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        const char* hit;  // nullptr: nothing
        float distance;
    };
    // With the bits of layers 3 and 5 both set the nearer box must win, while a mask of 0 lets
    // nothing through.
    const Case cases[] = {
        {Physics::kAllLayers, QueryTriggerInteraction::Ignore, "near", 4.5f},
        {1 << 5, QueryTriggerInteraction::Ignore, "far", 9.5f},
        {1 << 3 | 1 << 5, QueryTriggerInteraction::Ignore, "near", 4.5f},
        {0, QueryTriggerInteraction::Ignore, nullptr, 0},
        {1 << 7, QueryTriggerInteraction::Ignore, nullptr, 0},
        {Physics::kAllLayers, QueryTriggerInteraction::Collide, "zone", 1.5f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction is 2 long, yet the distance must come back in world units: 4.5 for the
        // near box, not 2.25.
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100, c.mask, hit, c.triggers);
        ASSERT_EQ(found, c.hit != nullptr) << c.mask;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    }
    // The nearest solid face is at 4.5, half a unit past the end of this ray.
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4, Physics::kAllLayers, hit));  // too short
}

// Rays cast one after another, with no step between, each see the change made just before: a
// move, a parent's move, a new layer, a new size, a collider switched off and on again.
TEST_F(Queries, EveryRaySeesTheCollidersAsTheyAreNow) {
    BoxCollider* box = StaticBox("box", {0, 0, 5}, glm::vec3(1));
    GameObject* holder = GameObject::Create("holder");
    box->transform().SetParent(&holder->transform());
    // Folds a miss into -1 so that hits and misses share one comparison. The mask takes layer 0
    // alone, so moving the box to layer 2 hides it.
    auto distance = [] {
        RaycastHit hit;
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 0, hit) ? hit.distance : -1.0f;
    };
    struct Case {
        const char* change;
        std::function<void()> make;
        float distance;  // -1: no hit
    };
    // The changes add up. The box goes to z 8, and its parent's move by 2 carries it to 10, which
    // puts its face at 9.5. Grown to size 3 it reaches 1.5 from its centre, so the face comes to
    // 8.5, and it must be found there again after being switched off and on.
    const Case cases[] = {
        {"as built", [] {}, 4.5f},
        {"moved",
         [&] {
             box->transform().SetPosition({0, 0, 8});
         },
         7.5f},
        {"parent moved",
         [&] {
             holder->transform().SetPosition({0, 0, 2});
         },
         9.5f},
        {"other layer", [&] { box->gameObject().SetLayer(2); }, -1},
        {"layer back", [&] { box->gameObject().SetLayer(0); }, 9.5f},
        {"grown", [&] { box->SetSize(glm::vec3(3)); }, 8.5f},
        {"switched off", [&] { box->SetEnabled(false); }, -1},
        {"switched on", [&] { box->SetEnabled(true); }, 8.5f},
    };
    for (const Case& c : cases) {
        c.make();
        EXPECT_NEAR(distance(), c.distance, 1e-3f) << c.change;
    }
}

// A region's rays answer as the world's: the nearest hit on the mask, triggers only when asked,
// a body's child on another layer sorted out, a mesh's back face skipped, a body moved by a step;
// a ray leaving the region still finds what lies outside it.
TEST_F(Queries, ARegionsRaysAnswerAsTheWorldsRays) {
    Time::fixedDeltaTime = 0.02f;
    StaticBox("near", {0, 0, 5}, glm::vec3(1))->gameObject().SetLayer(3);
    StaticBox("far", {0, 0, 10}, glm::vec3(1))->gameObject().SetLayer(5);
    StaticBox("zone", {0, 0, 2}, glm::vec3(1), true);
    StaticBox("outside", {0, 0, 40}, glm::vec3(1));
    Rigidbody* body = BodyBox("body", {4, 0, 0});
    body->SetUseGravity(false);
    // The child has a collider but no Rigidbody of its own, so its box goes with the parent's body
    // while its layer differs from that body's. A filter that looked at the body's layer alone
    // would get the rays along z 2.2 wrong.
    GameObject* child = GameObject::Create("child", &body->transform());
    child->transform().SetLocalPosition({0, 0, 2});
    child->SetLayer(6);
    child->AddComponent<BoxCollider>();
    // Two steps at speed 5 carry the body to z 0.2 and the child to 2.2, which is where the
    // sideways rays in the table are aimed.
    body->SetVelocity({0, 0, 5});
    Steps(2);  // the body is 0.2 further on
    GameObject* ground = GameObject::Create("ground");
    // The corner order makes the triangle face up: the ray down from y 3 meets it at distance 5,
    // while the ray up from y -3 comes at its back.
    ground->AddComponent<MeshCollider>()->SetMesh({{-5, -2, -5}, {-5, -2, 15}, {15, -2, -5}},
                                                  {0, 1, 2});
    struct Case {
        glm::vec3 origin, direction;
        float length;
        int mask;
        QueryTriggerInteraction triggers;
    };
    const auto all = Physics::kAllLayers;
    const auto ignore = QueryTriggerInteraction::Ignore, collide = QueryTriggerInteraction::Collide;
    // The rows hold no expected results, because the world's own ray is the reference. The ray
    // from z 20 starts past the region's end at 16 and must still find the box at z 40. A
    // direction of zero length must get the same answer from both.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 15, all, ignore},        {{0, 0, 0}, {0, 0, 1}, 15, 1 << 5, ignore},
        {{0, 0, 0}, {0, 0, 1}, 15, all, collide},       {{0, 0, 0}, {0, 0, 1}, 15, 1 << 7, ignore},
        {{0, 0, 0}, {0, 0, 1}, 3, all, ignore},         {{-2, 0, 0.2f}, {1, 0, 0}, 12, all, ignore},
        {{-2, 0, 2.2f}, {1, 0, 0}, 12, 1 << 6, ignore}, {{-2, 0, 2.2f}, {1, 0, 0}, 12, 1, ignore},
        {{1, 3, 1}, {0, -1, 0}, 6, all, ignore},        {{1, -3, 1}, {0, 1, 0}, 6, 1, ignore},
        {{0, 0, 20}, {0, 0, 1}, 30, all, ignore},       {{0, 0, 0}, {0, 0, 0}, 5, all, ignore},
    };
    for (const Case& c : cases) {
        // The mask and the trigger rule are fixed when the region is built, so its Raycast takes
        // neither and a new region is made for each row.
        const RayRegion region({-3, -4, -1}, {12, 4, 16}, c.mask, c.triggers);
        RaycastHit world, near;
        const bool inWorld =
            Physics::Raycast(c.origin, c.direction, c.length, c.mask, world, c.triggers);
        ASSERT_EQ(region.Raycast(c.origin, c.direction, c.length, near), inWorld)
            << c.origin.x << "," << c.origin.y << "," << c.origin.z << " mask " << c.mask;
        if (!inWorld) continue;
        EXPECT_EQ(near.collider, world.collider);
        EXPECT_NEAR(near.distance, world.distance, 1e-4f);
        EXPECT_NEAR(glm::distance(near.normal, world.normal), 0, 1e-4f);
    }
    // The first region starts at y 5, above the colliders in the scene, so it holds nothing. The
    // second looks for layer 6, where the child's box is the one match.
    EXPECT_TRUE(RayRegion({-3, 5, -1}, {12, 9, 16}, all).empty());
    EXPECT_FALSE(RayRegion({-3, -4, -1}, {12, 4, 16}, 1 << 6).empty());
}

// A collider's own ray sees that shape alone: what lies in front of it, its layer and its being
// a trigger do not matter; of a body only that child counts; a switched-off one is not there.
TEST_F(Queries, AColliderAloneAnswersForItselfWhateverLiesInFront) {
    StaticBox("front", {0, 0, 3}, glm::vec3(1));
    BoxCollider* target = StaticBox("target", {0, 0, 6}, glm::vec3(1));
    target->gameObject().SetLayer(9);
    // Gravity is left on, but no step runs in this test, so the body stays at y 5 and its arm at z
    // 9.
    Rigidbody* body = BodyBox("body", {0, 5, 6});
    GameObject* arm = GameObject::Create("arm", &body->transform());
    arm->transform().SetLocalPosition({0, 0, 3});
    BoxCollider* armBox = arm->AddComponent<BoxCollider>();
    struct Case {
        const char* what;
        std::function<void()> make;
        Collider* collider;
        glm::vec3 origin;
        float length;
        float distance;  // -1: no hit
    };
    // The target stays a trigger from the third row on, so the row that switches it back on finds
    // it as one too. The body's own box has its face at 5.5 and the arm at 8.5 on the same line: a
    // ray that took the body's nearest shape would give 5.5 for the arm and fail.
    const Case cases[] = {
        {"behind another box, on another layer", [] {}, target, {0, 0, 0}, 100, 5.5f},
        {"too short", [] {}, target, {0, 0, 0}, 5, -1},
        {"a trigger", [&] { target->SetIsTrigger(true); }, target, {0, 0, 0}, 100, 5.5f},
        {"switched off", [&] { target->SetEnabled(false); }, target, {0, 0, 0}, 100, -1},
        {"switched on", [&] { target->SetEnabled(true); }, target, {0, 0, 0}, 100, 5.5f},
        {"a body's own box, not its arm",
         [] {},
         body->GetComponent<BoxCollider>(),
         {0, 5, 0},
         100,
         5.5f},
        {"the arm, not the body's own box", [] {}, armBox, {0, 5, 0}, 100, 8.5f},
    };
    for (const Case& c : cases) {
        c.make();
        RaycastHit hit;
        const bool found = c.collider->Raycast(c.origin, {0, 0, 1}, c.length, hit);
        ASSERT_EQ(found, c.distance >= 0) << c.what;
        if (!found) continue;
        EXPECT_EQ(hit.collider, c.collider) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    }
}

TEST_F(Queries, RaycastSkipsBackFacesOfMeshes) {
    GameObject* o = GameObject::Create("ground");
    // The normal, (second - first) x (third - first), points up. Swapping two of the corners would
    // turn the face down and reverse both outcomes below.
    o->AddComponent<MeshCollider>()->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, -5}}, {0, 1, 2});
    RaycastHit hit;
    // The point x -1, z -1 lies inside the triangle, whose long edge runs along x + z = 0.
    EXPECT_TRUE(Physics::Raycast({-1, 3, -1}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_NEAR(hit.distance, 3, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({-1, -3, -1}, {0, 1, 0}, 10, Physics::kAllLayers, hit));
}

TEST_F(Queries, OverlapSphereFindsShapesItTouchesOnTheMask) {
    StaticBox("a", {2, 0, 0}, glm::vec3(1));  // face at 1.5
    StaticBox("b", {0, 3, 0}, glm::vec3(1));  // face at 2.5: out of reach
    // The near face is 0.7 from the centre of the sphere, as is that of the body below.
    StaticBox("c", {-1.2f, 0, 0}, glm::vec3(1))->gameObject().SetLayer(4);
    BodyBox("d", {0, 0, 1.2f});
    // Keeps the order of the result, so the comparisons fail on a changed order as well as on a
    // missing or doubled collider.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().name());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2)),
              (std::vector<std::string>{"a", "c", "d"}));
    // Clearing bit 4 drops the box on layer 4; the body stays in the result beside the static box.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2, ~(1 << 4))),
              (std::vector<std::string>{"a", "d"}));
}

TEST_F(Queries, GrowingSphereTriggerReachesAnObjectOnlyOnceItsRadiusCoversIt) {
    Time::fixedDeltaTime = 0.02f;
    GameObject* blast = GameObject::Create("blast");
    auto* sphere = blast->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(0.1f);
    Rigidbody* target = BodyBox("target", {3, 0, 0});  // near face at 2.5
    target->SetUseGravity(false);
    auto* rec = target->gameObject().AddComponent<Recorder>();
    float radiusAtEnter = -1;
    // The radius grows before the step, so the value noted is the one that step used. From 0.1 it
    // reaches about 2.5 in the 24th pass. The limit of 60 ends the loop if no event comes, and
    // radiusAtEnter then stays -1 and fails the lower bound.
    for (int i = 0; i < 60 && radiusAtEnter < 0; ++i) {
        sphere->SetRadius(sphere->radius() + 0.1f);
        Steps(1);
        if (!rec->triggers.empty()) radiusAtEnter = sphere->radius();
    }
    EXPECT_EQ(rec->triggers, (std::vector<std::string>{"enter:blast"}));
    EXPECT_GE(radiusAtEnter, 2.5f);
    // Allows one growth step of slack: if rounding leaves the sum just short of 2.5, the touch
    // comes at 2.6.
    EXPECT_LT(radiusAtEnter, 2.5f + 0.1f + 1e-3f);
}

// A rebuilt broad phase must go on finding every pair it found before (a lost proxy would let
// the sledge through a fence), and it names what lies outside the scene's region.
TEST_F(Queries, ARebuiltBroadphaseKeepsItsPairsAndCountsWhatLiesOutsideTheRegion) {
    for (int i = 0; i < 40; ++i)
        StaticBox("wall" + std::to_string(i), {i * 3.0f, 0, 0}, glm::vec3(1));
    StaticBox("stray", {0, 0, 500}, glm::vec3(1));
    StaticBox("zone", {30, 3, 0}, glm::vec3(2), true);
    // The body sits inside the zone from the first step on and, being kinematic, does not fall out
    // of it.
    Rigidbody* body = BodyBox("body", {30, 3, 0});
    body->SetIsKinematic(true);
    auto* seen = body->gameObject().AddComponent<Recorder>();
    struct Case {
        const char* name;
        glm::vec3 min, max;
        int outside;
    };
    // Walls stand at x 0, 3 and so on up to 117. A region ending at x 58.5 takes in wall0 to
    // wall19 and leaves 20 walls and the stray outside, 21 in all. The last region has its min
    // above its max and must count 0, although no collider can lie in it.
    const Case cases[] = {
        {"the whole scene", {-10, -10, -10}, {200, 10, 600}, 0},
        {"the track only", {-10, -10, -10}, {200, 10, 10}, 1},
        {"half the walls", {-10, -10, -10}, {58.5f, 10, 10}, 21},
        {"an empty region", {1, 1, 1}, {-1, -1, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Physics::RebuildBroadphase(c.min, c.max, 16), c.outside);
        Steps(1);
        // The list is not cleared between rounds. A rebuild that lost the pair or found it anew
        // would add an exit or a second enter, so a single entry after each round shows that the
        // pair held.
        EXPECT_EQ(seen->triggers, std::vector<std::string>{"enter:zone"});
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast({33, 0, -5}, {0, 0, 1}, 10, Physics::kAllLayers, hit));
        // wall11 stands at x 33, right in the ray's path, so a proxy lost or mixed up by the
        // rebuild shows here.
        EXPECT_EQ(hit.collider->gameObject().name(), "wall11");
    }
}

}  // namespace
}  // namespace physics_test
