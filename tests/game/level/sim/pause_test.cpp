// The pause in a real level: the pause key stops time and the sledge, the key again resumes;
// restarting from the pause ends the run as cancelled.
#include "content/levels/level_scenes.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "game/core/saving.h"
#include "game/level/game_pause.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/level_scene.h"
#include "game/level/level_ui.h"
#include "game/player/player_flow.h"
#include "tests/support/engine_test.h"

namespace {

using namespace engine::core;
using engine::input::Input;
using engine::input::Key;
using game::core::Saving;
using game::level::GamePause;
using game::level::GameResults;
using game::level::GiftsUI_ingame;

class Pause : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Install();
        engine::anim::Animator::Install();
        Saving::PrepareData();
        Saving::setData("lvl", "00000");
        Saving::setData("gameData", "01");
        Saving::setData(Saving::Player::info, "intro", "1");  // the training's intro has run
        content::levels::RegisterLevelScenes();
        game::level::InstallLevelAssembly();
        GameResults::onShow = [this](bool, GameResults::ResultStatus s) { ended = s; };
        SceneManager::LoadScene("lvl_training");
        Time::fixedDeltaTime = Time::maximumDeltaTime = 0.033f;
        RunFrames(60 * 14);  // riding, past the mode hint's slow motion
    }
    void Press(Key k) {
        Input::InjectKey(k, true);
        RunFrames(2);
        Input::InjectKey(k, false);
        RunFrames(2);
    }
    glm::vec3 Where() const { return game::player::PlayerFlow::PlayerTransform->position(); }
    std::optional<GameResults::ResultStatus> ended;
};

TEST_F(Pause, ThePauseKeyStopsTheRunAndPressingItAgainResumes) {
    ASSERT_NE(GamePause::Instance, nullptr);
    Press(Key::Escape);
    ASSERT_TRUE(GamePause::Instance->paused());
    EXPECT_EQ(Time::timeScale, 0.0f);
    const glm::vec3 at = Where();
    RunFrames(120);
    EXPECT_LT(glm::distance(Where(), at), 1e-3f);  // nothing moves while paused
    Press(Key::Escape);
    EXPECT_FALSE(GamePause::Instance->paused());
    EXPECT_EQ(Time::timeScale, 1.0f);
    // The run's interface is back, the gift counter with it.
    ASSERT_NE(GiftsUI_ingame::Instance, nullptr);
    EXPECT_NE(GiftsUI_ingame::Instance->anim->GetCurrentState().name, "hide");
    EXPECT_NE(GiftsUI_ingame::Instance->anim->GetCurrentState().name, "hidden");
    RunFrames(60);
    EXPECT_GT(glm::distance(Where(), at), 1.0f);
    EXPECT_FALSE(ended);
}

TEST_F(Pause, RestartingFromThePauseEndsTheRunAsCancelled) {
    Press(Key::P);
    ASSERT_TRUE(GamePause::Instance->paused());
    GamePause::Instance->Restart();
    EXPECT_EQ(Time::timeScale, 1.0f);
    RunFrames(120);
    ASSERT_TRUE(ended);
    EXPECT_EQ(*ended, GameResults::ResultStatus::cancel);
    EXPECT_FALSE(GameResults::result);
}

}  // namespace
