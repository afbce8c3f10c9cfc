#pragma once
// A small test hill for the ride: a straight slope of triangle-mesh ground (snow, with optional
// ice or plain stretches), a level driver with a start marker, optional checkpoints, path points
// every 10 m and a finish line, assembled the way a level scene is. Levels run at the level's
// physics step of 0.033 s with the in-game record set for a plain travel run.
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/key_value_store.h"
#include "game/core/saving.h"
#include "game/level/game_info.h"
#include "game/level/ingame_flow.h"
#include "game/level/level_scene.h"
#include "game/player/control_manager.h"
#include "game/player/player_flow.h"
#include "tests/support/engine_test.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace ride_test {

using namespace engine::core;
using engine::physics::BoxCollider;
using engine::physics::MeshCollider;
using engine::physics::Rigidbody;
using game::core::Saving;
using game::player::PlayerFlow;

constexpr float kStep = 0.033f;

// One stretch of ground: a strip along +Z from z0 to z1 falling at `slope` degrees.
struct Stretch {
    std::string tag;
    float z0, z1;
    float drop = 0;  // metres below the slope's line (a ledge before it)
};

struct Hill {
    float slope = 8;  // degrees
    float width = 80;
    std::vector<Stretch> stretches{{"ground_snow", -20, 400}};
    float startZ = 5;
    float startLift = 0;  // the start marker this far above the ground
    std::vector<float> checkpointZ;
    float finishZ = 300;
    float HeightAt(float z) const { return -z * std::tan(glm::radians(slope)); }
    glm::quat Tilt() const { return glm::angleAxis(glm::radians(slope), glm::vec3(1, 0, 0)); }
    glm::vec3 On(float z, float x = 0) const { return {x, HeightAt(z), z}; }
};

inline MeshCollider* BuildStretch(const Hill& h, const Stretch& s) {
    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    const int cells = std::max(1, static_cast<int>((s.z1 - s.z0) / 2));
    for (int i = 0; i <= cells; ++i) {
        const float z = s.z0 + (s.z1 - s.z0) * i / cells;
        v.push_back({-h.width / 2, h.HeightAt(z) - s.drop, z});
        v.push_back({h.width / 2, h.HeightAt(z) - s.drop, z});
    }
    for (int i = 0; i < cells; ++i) {
        const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        idx.insert(idx.end(), {a, c, b, b, c, d});  // front faces up
    }
    GameObject* o = GameObject::Create(s.tag);
    o->SetTag(s.tag);
    auto* mesh = o->AddComponent<MeshCollider>();
    mesh->SetMesh(std::move(v), std::move(idx));
    return mesh;
}

inline void BuildHill(const Hill& h) {
    for (const Stretch& s : h.stretches) BuildStretch(h, s);
    GameObject* driver = GameObject::Create("IngameFlow");
    auto marker = [&](float z) {
        GameObject* m = GameObject::Create("Checkpoint", &driver->transform());
        m->transform().SetPositionAndRotation(h.On(z), h.Tilt());
        return m;
    };
    marker(h.startZ)->transform().SetPosition(h.On(h.startZ) + glm::vec3(0, h.startLift, 0));
    for (float z : h.checkpointZ) {
        GameObject* m = marker(z);
        auto* sphere = m->AddComponent<engine::physics::SphereCollider>();
        sphere->SetRadius(h.width / 2);
        sphere->SetIsTrigger(true);
    }
    GameObject* finish = GameObject::Create("Finish", &driver->transform());
    finish->transform().SetPositionAndRotation(h.On(h.finishZ), h.Tilt());
    auto* line = finish->AddComponent<BoxCollider>();
    line->SetSize({h.width, 6, 1});
    line->SetIsTrigger(true);
    for (float z = -10; z <= h.finishZ + 40; z += 10) {
        GameObject* p = GameObject::Create("CheckProgress", &driver->transform());
        p->transform().SetPosition(h.On(z) + glm::vec3(0, 0.5f, 0));
    }
}

class RideTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::input::Input::Install();
        engine::anim::Animator::Install();
        Saving::PrepareData();
        // The protection hint slows time down; these rides are about the physics.
        engine::platform::KeyValueStore::Main().SetInt("helpSpeedProtect", 1);
        // Every mode's hint already seen: it would slow time down mid-ride.
        Saving::setData(Saving::Player::info, "help", "1111");
        SetRun("01000", "01");
        game::level::InstallLevelAssembly();
    }

    // The in-game record of the chosen level: the level code and mode + difficulty digits.
    static void SetRun(const std::string& lvl, const std::string& gameData) {
        Saving::setData("lvl", lvl);
        Saving::setData("gameData", gameData);
    }

    // Loads the hill as a level scene and runs until the run has started from the start marker.
    void LoadHill(const Hill& h) {
        const Hill copy = h;
        LoadLevel("test_hill", h, [copy] { BuildHill(copy); });
    }

    // Registers and loads a level scene built by `build` on the hill `h`, then runs until the
    // run has started from the start marker.
    void LoadLevel(const std::string& name, const Hill& h, std::function<void()> build) {
        hill = h;
        SceneManager::Register(name, {nullptr, [build](Scene&, std::any&) { build(); }});
        SceneManager::LoadScene(name);
        Time::fixedDeltaTime = kStep;
        Time::maximumDeltaTime = kStep;
        for (int i = 0; i < 30 && !(Flow() && Body() && !Body()->isKinematic()); ++i) Step();
        ASSERT_NE(Flow(), nullptr);
        ASSERT_FALSE(Body()->isKinematic()) << "the run did not start";
        // Steering comes from the test, not from touches: keep touch reading off.
        game::level::IngameFlow::Instance->CancelInvoke("BeginUI");
        startTime = Time::time;
    }

    // A fresh process for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }

    static void Hold(bool left, bool right) {
        game::player::ControlManager::isLeftPressed = left;
        game::player::ControlManager::isRightPressed = right;
    }
    double SinceStart() const { return Time::time - startTime; }

    static PlayerFlow* Flow() { return PlayerFlow::Instance; }
    static Rigidbody* Body() { return Flow() ? Flow()->body() : nullptr; }
    static glm::vec3 Pos() { return Body()->position(); }
    static void Step(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::Frame(kStep);
    }
    static void RunFor(double seconds) {
        const double until = Time::time + seconds;
        while (Time::time + 1e-6 < until) Step();
    }
    static void RunUntil(const std::function<bool()>& done, double maxSeconds) {
        const double until = Time::time + maxSeconds;
        while (!done() && Time::time < until) Step();
    }
    static bool Grounded() { return Flow()->colision_index > 0; }

    Hill hill;
    double startTime = 0;
};

}  // namespace ride_test
