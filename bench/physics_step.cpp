// One physics step of a level-sized world: a 50,000-triangle ground mesh, 300 static
// obstacles, 40 touch zones and 10 bodies sliding down through them.
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace engine::core;
using namespace engine::physics;

namespace {

constexpr int kQuadsX = 50, kQuadsZ = 500;  // 2 m squares: 100 m x 1000 m, 50,000 triangles
constexpr float kQuad = 2, kSlopeDeg = 5;

// Ground height without the relief, falling towards +z: tan 5° is about 0.087, so z = 10 gives
// about -0.87 and z = 1000 about -87. Rocks, zones and bodies use it too, so they follow the same
// slope.
float Height(float z) {
    return -z * std::tan(glm::radians(kSlopeDeg));
}

void BuildGround() {
    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    // Both loops include the upper bound because a row of 50 squares needs 51 vertices, giving 51
    // x 501 in all.
    for (int z = 0; z <= kQuadsZ; ++z)
        for (int x = 0; x <= kQuadsX; ++x) {
            // Centres the ground on x = 0, so it spans -50 to 50 m.
            const float px = (x - kQuadsX / 2) * kQuad, pz = z * kQuad;
            v.push_back({px, Height(pz) + 0.05f * std::sin(px * 0.7f), pz});  // a little relief
        }
    const uint32_t row = kQuadsX + 1;
    for (uint32_t z = 0; z < kQuadsZ; ++z)
        for (uint32_t x = 0; x < kQuadsX; ++x) {
            // The first square has a = 0, b = 1, c = 51, d = 52, giving triangles (0, 51, 1) and
            // (1, 51, 52). Both wind the same way, with normals pointing up.
            const uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    GameObject* ground = GameObject::Create("ground");
    ground->SetTag("ground_snow");
    auto* mesh = ground->AddComponent<MeshCollider>();
    mesh->SetMesh(std::move(v), std::move(idx));
    mesh->SetFriction(0.02f);  // snow
}

void BuildLevel(std::vector<Rigidbody*>& bodies) {
    BuildGround();
    // A fixed seed repeats the same rock layout on each run.
    Random::InitState(7);
    for (int i = 0; i < 300; ++i) {  // obstacles beside the lanes
        GameObject* o = GameObject::Create("rock");
        // Alternates sides; 22 to 48 m out clears the 30 m wide zones and stays on the ground.
        const float side = i % 2 ? 1.0f : -1.0f;
        const float z = Random::Range(0.0f, kQuadsZ * kQuad);
        o->transform().SetPosition({side * Random::Range(22.0f, 48.0f), Height(z) + 0.5f, z});
        o->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    }
    for (int i = 0; i < 40; ++i) {  // pickups and gates across the lanes
        GameObject* o = GameObject::Create("zone");
        // The last zone is at 20 + 39 * 22 = 878, short of the z = 900 reset, so bodies can cross
        // them all.
        const float z = 20.0f + i * 22.0f;
        o->transform().SetPosition({0, Height(z) + 1, z});
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({30, 2, 1});
        box->SetIsTrigger(true);
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* o = GameObject::Create("sledge");
        // Lanes run from x = -13.5 to 13.5, leaving 2 m between the 1 m wide boxes.
        o->transform().SetPosition({-13.5f + i * 3.0f, Height(10) + 0.4f, 10});
        // Pitched with the slope so the box lands flat.
        o->transform().SetEulerAngles({kSlopeDeg, 0, 0});
        auto* shape = o->AddComponent<BoxCollider>();
        shape->SetSize({1, 0.4f, 1.6f});
        shape->SetFriction(0.02f);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetDrag(0.1f);
        bodies.push_back(rb);
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    Engine::Reset();
    Time::fixedDeltaTime = 0.02f;
    std::vector<Rigidbody*> bodies;
    BuildLevel(bodies);
    for (int i = 0; i < 50; ++i) Engine::RunFixedStep();  // settle onto the ground
    for (auto _ : state) {
        Engine::RunFixedStep();
        // Keeps x, so each body stays in its lane, and sets no velocity here.
        for (Rigidbody* rb : bodies)  // back to the top before the ground ends
            if (rb->position().z > 900) rb->SetPosition({rb->position().x, Height(10) + 0.4f, 10});
    }
    Engine::Reset();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
