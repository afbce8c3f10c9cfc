#pragma once
// A real level scene with its track objects, started the way the headless game starts it, with the
// chosen mode and difficulty, and the run's outcome captured. The run can be parked (the sledge
// held still) so that a test drives the mode by its own calls without the ride ending on its own.
#include "content/levels/level_scenes.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/key_value_store.h"
#include "game/core/saving.h"
#include "game/level/autoplay.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/level_scene.h"
#include "game/player/player_flow.h"
#include "game/track/track_assembly.h"
#include "tests/support/engine_test.h"

#include <functional>
#include <string>

namespace modes_test {

using namespace engine::core;
using game::core::Saving;
using game::level::GameResults;
using game::level::IngameFlow;
using game::player::PlayerFlow;

constexpr double kFrame = 1.0 / 60;

class ModeRun : public testing_support::EngineTest {
  protected:
    struct Outcome {
        bool shown = false, success = false;
        GameResults::ResultStatus status = GameResults::ResultStatus::cancel;
    };

    // Loads the scene and runs until the run has begun; with a bot if asked.
    void Load(const std::string& scene, const std::string& lvl, int mode, int difficulty,
              bool bot = false, const std::string& help = "1111") {
        Engine::Reset();
        Random::InitState(1);
        engine::input::Input::Install();
        engine::anim::Animator::Install();
        Saving::PrepareData();
        engine::platform::KeyValueStore::Main().SetInt("helpSpeedProtect", 1);
        Saving::setData(Saving::Player::info, "help", help);  // "1111": no hint slows the ride
        Saving::setData(Saving::Player::info, "intro", "1");  // rides, not the training's intro
        Saving::setData("lvl", lvl);
        Saving::setData("gameData", std::to_string(mode) + std::to_string(difficulty));
        content::levels::RegisterLevelScenes();
        game::level::InstallLevelAssembly();
        game::track::InstallTrackObjects();  // the real pickups
        outcome = {};
        GameResults::onShow = [this](bool success, GameResults::ResultStatus status) {
            outcome = {true, success, status};
        };
        SceneManager::sceneLoaded.Add([bot](Scene&) {
            if (!IngameFlow::Instance) return;
            Time::fixedDeltaTime = 0.033f;
            Time::maximumDeltaTime = 0.033f;
            if (bot) GameObject::Create("AutoPilot")->AddComponent<game::level::AutoPilot>();
        });
        SceneManager::LoadScene(scene);
        RunUntil(
            [] {
                return PlayerFlow::Instance && PlayerFlow::Instance->body() &&
                       !PlayerFlow::Instance->body()->isKinematic();
            },
            5);
        ASSERT_NE(IngameFlow::Instance, nullptr);
    }

    void TearDown() override {
        GameResults::onShow = nullptr;
        EngineTest::TearDown();
    }

    // Holds the sledge where it is: nothing but the mode can end the run.
    static void Park() {
        if (auto* body = PlayerFlow::Instance->body()) body->SetIsKinematic(true);
    }
    static void RunFor(double seconds) {
        const double until = Time::time + seconds;
        while (Time::time + 1e-6 < until) Engine::Frame(kFrame);
    }
    void RunUntil(const std::function<bool()>& done, double maxSeconds) {
        const double until = Time::time + maxSeconds;
        while (!done() && Time::time < until) Engine::Frame(kFrame);
    }
    void RunToEnd(double maxSeconds = 300) {
        RunUntil([this] { return outcome.shown; }, maxSeconds);
    }
    static std::string Status(GameResults::ResultStatus s) { return GameResults::StatusName(s); }

    Outcome outcome;
};

}  // namespace modes_test
