#include "tests/engine/physics/physics_fixture.h"

#include <cmath>
#include <functional>

namespace physics_test {
namespace {

class MeshSlope : public PhysicsTest {};

constexpr float kSlopeDeg = 15;

// A slope falling towards +Z, cut into 1 m squares of two triangles each (many seams).
MeshCollider* Slope(int width, int length) {
    const float drop = std::tan(glm::radians(kSlopeDeg));
    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    for (int z = 0; z <= length; ++z)
        for (int x = 0; x <= width; ++x)
            v.push_back({x - width / 2.0f, -z * drop, static_cast<float>(z)});
    const int row = width + 1;
    for (int z = 0; z < length; ++z)
        for (int x = 0; x < width; ++x) {
            const uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});  // front faces up
        }
    GameObject* o = GameObject::Create("slope");
    o->SetTag("ground_snow");
    auto* mesh = o->AddComponent<MeshCollider>();
    mesh->SetMesh(std::move(v), std::move(idx));
    mesh->SetFriction(0);
    return mesh;
}

TEST_F(MeshSlope, SlidingOverManySeamsIsSmoothAndNeverFallsThrough) {
    struct Case {
        float startSpeed;
        float step;
    };
    const Case cases[] = {{0, 0.02f}, {30, 0.02f}, {30, 0.033f}};
    const float along = 9.81f * std::sin(glm::radians(kSlopeDeg));  // frictionless: g sin a
    for (const Case& c : cases) {
        Engine::Reset();
        Time::fixedDeltaTime = c.step;
        Slope(8, 400);
        const glm::quat tilt = glm::angleAxis(glm::radians(kSlopeDeg), glm::vec3(1, 0, 0));
        const glm::vec3 down = tilt * glm::vec3(0, 0, 1), normal = tilt * glm::vec3(0, 1, 0);
        Rigidbody* sled = BodyBox("sled", glm::vec3(0, 0, 2) + normal * 0.15f, {1, 0.3f, 1.6f});
        sled->transform().SetRotation(tilt);
        sled->GetComponent<BoxCollider>()->SetFriction(0);
        sled->SetAngularDrag(0);
        sled->SetVelocity(down * c.startSpeed);
        Steps(3);  // settle onto the surface
        float last = glm::dot(sled->velocity(), down);
        float worstGain = 1e9f, bestGain = -1e9f;
        int steps = 0;
        while (sled->position().z < 380 && steps < 3000) {
            Steps(1);
            ++steps;
            const glm::vec3 p = sled->position();
            const float surface = -p.z * std::tan(glm::radians(kSlopeDeg));
            ASSERT_GT(p.y - surface, 0.05f)
                << "fell through at speed " << last << " step " << c.step;
            const float speed = glm::dot(sled->velocity(), down);
            worstGain = std::min(worstGain, (speed - last) / c.step);
            bestGain = std::max(bestGain, (speed - last) / c.step);
            last = speed;
        }
        EXPECT_GT(sled->position().z, 380) << c.startSpeed;
        // Every step gains about g sin a: a seam bump would show as a loss of speed.
        EXPECT_GT(worstGain, along * 0.9f) << c.startSpeed << " / " << c.step;
        EXPECT_LT(bestGain, along * 1.1f) << c.startSpeed << " / " << c.step;
    }
}

// A large mesh's tree is built behind the scene's construction: whatever comes right after its
// arrival (a ray, a step, its removal, a new shape, its destruction) must find it whole or gone,
// never half built.
TEST_F(MeshSlope, WhatComesRightAfterALargeMeshArrivesFindsItWholeOrGone) {
    const glm::vec3 above{0, 5, 1500};  // over the far end of the slope
    auto rayHits = [&] {
        RaycastHit hit;
        return Physics::Raycast(above, {0, -1, 0}, 1000, ~0, hit);
    };
    struct Case {
        const char* name;
        std::function<void(MeshCollider&)> then;
        bool hitAfter;
    };
    const std::vector<Case> cases = {
        {"a ray", [](MeshCollider&) {}, true},
        {"a step", [](MeshCollider&) { Steps(1); }, true},
        {"disabled", [](MeshCollider& m) { m.SetEnabled(false); }, false},
        {"destroyed", [](MeshCollider& m) { GameObject::DestroyImmediate(&m.gameObject()); },
         false},
        {"a new shape",
         [](MeshCollider& m) {
             m.SetMesh({{-5, 0, 1490}, {-5, 0, 1510}, {5, 0, 1490}}, {0, 1, 2});
             Steps(1);
         },
         true},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        MeshCollider* mesh = Slope(40, 2000);
        c.then(*mesh);
        EXPECT_EQ(rayHits(), c.hitAfter) << c.name;
        Steps(1);
    }
}

// A large mesh baked while its scene is made enters with that tree; a mesh or scale changed
// after the bake enters as it is then, and one dropped before it enters leaves nothing behind.
TEST_F(MeshSlope, ABakedMeshEntersTheWorldAsItIsWhenItEnters) {
    auto hits = [](glm::vec3 above) {
        RaycastHit hit;
        return Physics::Raycast(above, {0, -1, 0}, 1000, ~0, hit);
    };
    struct Case {
        const char* name;
        std::function<void(MeshCollider&)> afterBake;
        bool nearHit, farHit, wideHit;  // over z = 10, over z = 1500, beyond the slope's side
    };
    const std::vector<Case> cases = {
        {"as baked", [](MeshCollider&) {}, true, true, false},
        {"a new shape",
         [](MeshCollider& m) {
             m.SetMesh({{-5, 0, 1490}, {-5, 0, 1510}, {5, 0, 1490}}, {0, 1, 2});
         },
         false, true, false},
        {"scaled wider",
         [](MeshCollider& m) {
             m.transform().SetLocalScale({2, 1, 1});
         },
         true, true, true},
        {"destroyed", [](MeshCollider& m) { GameObject::DestroyImmediate(&m.gameObject()); }, false,
         false, false},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        {
            ConstructionScope scope;  // the mesh enters when the scope ends, as in a scene build
            MeshCollider* mesh = Slope(40, 2000);
            mesh->Bake();
            c.afterBake(*mesh);
        }
        Steps(1);
        EXPECT_EQ(hits({-2, 5, 10}), c.nearHit) << c.name;
        EXPECT_EQ(hits({-2, 5, 1500}), c.farHit) << c.name;
        EXPECT_EQ(hits({30, 5, 10}), c.wideHit) << c.name;
    }
}

}  // namespace
}  // namespace physics_test
