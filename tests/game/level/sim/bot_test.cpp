// The built-in bot rides the real levels, and a replay of its presses rides the same run again.
#include "content/levels/level_scenes.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/key_value_store.h"
#include "game/core/saving.h"
#include "game/level/autoplay.h"
#include "game/level/game_restart.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/level_scene.h"
#include "game/player/player_flow.h"
#include "tests/support/engine_test.h"

namespace {

using namespace engine::core;
using game::core::Saving;
using game::level::AutoPilot;
using game::level::GameResults;

struct Outcome {
    bool shown = false, success = false;
    GameResults::ResultStatus status = GameResults::ResultStatus::cancel;
    glm::vec3 end{0};
    std::vector<AutoPilot::Press> presses;
};

class BotRun : public testing_support::EngineTest {
  protected:
    // Rides a level scene as the headless game does, with the bot or a replay of presses.
    Outcome Ride(const std::string& scene, const std::string& lvl, int difficulty,
                 const std::vector<AutoPilot::Press>* replay = nullptr,
                 AutoPilot::Profile profile = AutoPilot::Profile::Sharp, uint64_t seed = 1) {
        Engine::Reset();
        Random::InitState(seed);
        engine::input::Input::Install();
        engine::anim::Animator::Install();
        engine::platform::KeyValueStore::Main().DeleteAll();  // a fresh data folder: results save
        Saving::PrepareData();
        Saving::setData("lvl", lvl);
        Saving::setData("gameData", "0" + std::to_string(difficulty));
        content::levels::RegisterLevelScenes();
        game::level::InstallLevelAssembly();
        Outcome out;
        GameResults::onShow = [&out](bool success, GameResults::ResultStatus status) {
            out.shown = true;
            out.success = success;
            out.status = status;
        };
        AutoPilot* bot = nullptr;
        SceneManager::sceneLoaded.Add([&bot, replay, profile](Scene&) {
            if (!game::level::IngameFlow::Instance) return;
            Time::fixedDeltaTime = 0.033f;
            Time::maximumDeltaTime = 0.033f;
            bot = GameObject::Create("AutoPilot")->AddComponent<AutoPilot>();
            bot->profile = profile;
            if (replay) {
                bot->recording = *replay;
                bot->replaying = true;
            }
        });
        SceneManager::LoadScene(scene);
        // The headless game's virtual clock: 60 frames a second, a physics step every 0.033 s.
        for (int frame = 0; frame < 300 * 60 && !out.shown; ++frame) Engine::Frame(1.0 / 60);
        if (game::player::PlayerFlow::PlayerTransform)
            out.end = game::player::PlayerFlow::PlayerTransform->position();
        if (bot) out.presses = bot->recording;
        GameResults::onShow = nullptr;
        return out;
    }
};

TEST_F(BotRun, FinishesThePlainLevelsAtEveryDifficulty) {
    struct Case {
        const char *scene, *lvl;
    };
    const Case cases[] = {{"lvl_training", "00000"}, {"lvl_01", "01000"}};
    for (const Case& c : cases)
        for (int d = 1; d <= 3; ++d) {
            SCOPED_TRACE(std::string(c.scene) + " difficulty " + std::to_string(d));
            const Outcome o = Ride(c.scene, c.lvl, d);
            ASSERT_TRUE(o.shown) << "the run never ended";
            EXPECT_TRUE(o.success);
            EXPECT_EQ(GameResults::StatusName(o.status),
                      std::string(GameResults::StatusName(GameResults::ResultStatus::unknown)));
        }
}

// Seconds of each press in a recording at 60 frames a second (presses of both zones count).
std::vector<float> PressLengths(const std::vector<AutoPilot::Press>& presses) {
    std::vector<float> lengths;
    int run = 0;
    for (size_t i = 0; i <= presses.size(); ++i) {
        const bool pressed = i < presses.size() && presses[i] != AutoPilot::Press::None;
        if (pressed && i > 0 && presses[i] != presses[i - 1] && run > 0) {
            lengths.push_back(run / 60.0f);
            run = 0;
        }
        if (pressed) {
            ++run;
        } else if (run > 0) {
            lengths.push_back(run / 60.0f);
            run = 0;
        }
    }
    return lengths;
}

// A person's timing still finishes the first levels: the bot with a reaction delay and
// quarter-second presses finishes nearly every ride (a person, too, fails one now and then).
TEST_F(BotRun, TheHumanProfileFinishesTheFirstLevels) {
    struct Case {
        const char *scene, *lvl;
    };
    const Case cases[] = {{"lvl_training", "00000"}, {"lvl_01", "01000"}};
    constexpr int kSeeds = 5;
    for (const Case& c : cases) {
        int finished = 0;
        for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
            SCOPED_TRACE(std::string(c.scene) + " seed " + std::to_string(seed));
            const Outcome o = Ride(c.scene, c.lvl, 1, nullptr, AutoPilot::Profile::Human, seed);
            ASSERT_TRUE(o.shown) << "the run never ended";
            if (o.success) ++finished;
            const std::vector<float> lengths = PressLengths(o.presses);
            ASSERT_FALSE(lengths.empty());
            // The last press may be cut short by the end of the run.
            for (size_t i = 0; i + 1 < lengths.size(); ++i)
                EXPECT_GE(lengths[i], AutoPilot::kHumanMinHold - 0.02f) << "press " << i;
        }
        EXPECT_GE(finished, kSeeds - 1) << c.scene;
    }
}

// After the finish the player rides again from the start: the sledge is placed at rest at the
// start marker, its lives refilled, and the second run reaches the finish too.
TEST_F(BotRun, RestartAfterTheFinishRidesTheLevelAgain) {
    const Outcome first = Ride("lvl_training", "00000", 1);
    ASSERT_TRUE(first.shown);
    ASSERT_TRUE(first.success);
    bool shownAgain = false;
    GameResults::onShow = [&shownAgain](bool, GameResults::ResultStatus) { shownAgain = true; };
    ASSERT_NE(GameResults::Instance, nullptr);
    GameResults::Instance->Restart();
    // The run passed checkpoints, so the restart asks where to start: from the start.
    ASSERT_NE(game::level::GameRestart::Instance, nullptr);
    ASSERT_TRUE(game::level::GameRestart::Instance->IsShown());
    game::level::GameRestart::Instance->RestartStart();
    const auto& start = game::level::IngameFlow::startPositions.front()->transform().position();
    EXPECT_LT(glm::distance(game::player::PlayerFlow::PlayerTransform->position(), start), 1.0f);
    EXPECT_FALSE(game::level::IngameFlow::isFinished);
    EXPECT_FALSE(game::player::PlayerFlow::isPlayerBreak);
    for (int frame = 0; frame < 300 * 60 && !shownAgain; ++frame) Engine::Frame(1.0 / 60);
    EXPECT_TRUE(shownAgain);
    EXPECT_TRUE(GameResults::result);
    GameResults::onShow = nullptr;
}

// Both hands replay: the sharp bot's touches and the human profile's key presses.
TEST_F(BotRun, AReplayRidesTheRecordedRunAgain) {
    for (AutoPilot::Profile profile : {AutoPilot::Profile::Sharp, AutoPilot::Profile::Human}) {
        SCOPED_TRACE(profile == AutoPilot::Profile::Human ? "human" : "sharp");
        const Outcome first = Ride("lvl_training", "00000", 2, nullptr, profile);
        ASSERT_TRUE(first.shown);
        ASSERT_FALSE(first.presses.empty());
        const Outcome again = Ride("lvl_training", "00000", 2, &first.presses, profile);
        ASSERT_TRUE(again.shown);
        EXPECT_EQ(again.success, first.success);
        EXPECT_EQ(again.status, first.status);
        EXPECT_EQ(again.end, first.end);
    }
}

// A saved recording says which hand made it, so a replay presses keys or touches as the run did.
TEST_F(BotRun, ARecordingFileKeepsItsHand) {
    const std::string path = testing::TempDir() + "hand.rep";
    for (AutoPilot::Profile profile : {AutoPilot::Profile::Sharp, AutoPilot::Profile::Human}) {
        Engine::Reset();
        auto* writer = GameObject::Create("writer")->AddComponent<AutoPilot>();
        writer->profile = profile;
        writer->recording = {AutoPilot::Press::Left, AutoPilot::Press::None,
                             AutoPilot::Press::Right};
        ASSERT_TRUE(writer->SaveRecording(path));
        auto* reader = GameObject::Create("reader")->AddComponent<AutoPilot>();
        ASSERT_TRUE(reader->LoadReplay(path));
        EXPECT_EQ(reader->profile, profile);
        EXPECT_EQ(reader->recording, writer->recording);
    }
}

}  // namespace
