// Start-up: the agreement check, the game services, the choice between the training level and
// the lobby, and the managers object that exists once however often the start-up scene loads.
#include "engine/platform/settings.h"
#include "game/core/saving.h"
#include "game/flow/dont_destroy.h"
#include "game/flow/flow_hooks.h"
#include "game/flow/scenes_manager.h"
#include "game/flow/startup_scene.h"
#include "tests/support/engine_test.h"

using namespace engine::core;
using engine::platform::Settings;
using game::core::Saving;
using game::flow::FlowHooks;
using game::flow::ScenesManager;
using game::flow::StartupScene;
using game::flow::UIManager;
using testing_support::Journal;

namespace {

class StartupTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        saved = {FlowHooks::screen, FlowHooks::playMusic, FlowHooks::startGameServices};
        SceneManager::deterministicLoads = true;
        SceneManager::Register("startup_scene", {nullptr, [](Scene& scene, std::any&) {
                                                     game::flow::BuildStartupScene(scene);
                                                 }});
        SceneManager::Register("menu_scene", {});
        SceneManager::Register("lvl_training", {});
        FlowHooks::screen = [](UIManager::id uiID, bool show) {
            Journal().push_back(std::string(show ? "show " : "hide ") +
                                std::string(UIManager::Name(uiID)));
        };
        FlowHooks::playMusic = [](int track) {
            Journal().push_back("music " + std::to_string(track));
        };
        FlowHooks::startGameServices = [](bool signIn) {
            Journal().push_back(signIn ? "services, sign in" : "services");
        };
        Saving::prepareIngameData();
        Saving::LoadPlayerRecord(Saving::DefaultPlayerRecord());
        Saving::prepareStaticData();
        Settings::Set(StartupScene::kSkipAgreement, "1");  // as a headless tool starts
    }
    void TearDown() override {
        FlowHooks::screen = saved.screen;
        FlowHooks::playMusic = saved.music;
        FlowHooks::startGameServices = saved.services;
        Settings::Reset();
        EngineTest::TearDown();
    }

    // Enters the start-up scene and runs until its decision's scene has loaded.
    static void Start() {
        SceneManager::LoadScene("startup_scene");
        RunFrames(120);
    }
    // What the start-up decision did, without the loading screens of the scene change.
    static std::vector<std::string> Decisions() {
        std::vector<std::string> out;
        for (const auto& line : Journal())
            if (line.find("load") == std::string::npos) out.push_back(line);
        return out;
    }

    struct {
        decltype(FlowHooks::screen) screen;
        decltype(FlowHooks::playMusic) music;
        decltype(FlowHooks::startGameServices) services;
    } saved;
};

// Guards against sending a player to the lobby before the training level has been finished
// (intro 2), or back to the training after it.
TEST_F(StartupTest, TrainingUntilFinishedThenTheLobby) {
    struct Case {
        const char* intro;
        const char* gsLog;
        const char* scene;
        std::vector<std::string> decisions;
    };
    const Case cases[] = {
        {"0", "0", "lvl_training", {"services"}},
        {"1", "1", "lvl_training", {"services, sign in"}},
        {"2", "0", "menu_scene", {"services", "music 0"}},
        {"2", "1", "menu_scene", {"services, sign in", "music 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("intro ") + c.intro + ", gs_log " + c.gsLog);
        Engine::Reset();
        Saving::LoadPlayerRecord(Saving::DefaultPlayerRecord());
        Saving::prepareStaticData();
        Saving::setData(Saving::Player::info, "intro", c.intro);
        Saving::setData(Saving::Player::settings, "gs_log", c.gsLog);
        Journal().clear();
        Start();
        EXPECT_EQ(ScenesManager::CurrentSceneName(), c.scene);
        EXPECT_EQ(Decisions(), c.decisions);
    }
}

// Guards against loading anything before a changed agreement is dealt with: a headless tool's
// build takes it as accepted (and records the version); the game, by default, waits for the
// player to accept on the agreement screen, which calls Continue.
TEST_F(StartupTest, ChangedAgreementIsAcceptedByTheBuildOrWaits) {
    ASSERT_NE(Saving::getData(Saving::Player::settings, "agreeVer"),
              Saving::getData(Saving::Static::info, "agreeVer"));
    const std::string current = Saving::getData(Saving::Static::info, "agreeVer");

    Settings::Set(StartupScene::kSkipAgreement, "1");
    Start();
    EXPECT_EQ(Saving::getData(Saving::Player::settings, "agreeVer"), current);
    EXPECT_EQ(ScenesManager::CurrentSceneName(), "lvl_training");

    Engine::Reset();
    Saving::LoadPlayerRecord(Saving::DefaultPlayerRecord());
    Saving::prepareStaticData();
    Settings::Reset();
    int asked = 0;
    FlowHooks::showAgreement = [&asked] { ++asked; };
    Journal().clear();
    Start();
    EXPECT_EQ(ScenesManager::CurrentSceneName(), "startup_scene");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"show loadScreen", "music 0"}));
    EXPECT_NE(Saving::getData(Saving::Player::settings, "agreeVer"), current);
    EXPECT_EQ(asked, 1);
    FlowHooks::showAgreement = nullptr;

    // What the agreement screen does once the player accepts.
    Saving::setData(Saving::Player::settings, "agreeVer", current);
    StartupScene::Instance->Continue();
    RunFrames(120);
    EXPECT_EQ(ScenesManager::CurrentSceneName(), "lvl_training");
}

// Guards against a second set of managers running when the start-up scene is entered again:
// two loaders would answer every scene load and two start-up decisions would race.
TEST_F(StartupTest, ManagersExistOnceAndSurviveSceneChanges) {
    Start();
    GameObject* first = GameObject::Find("Managers");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(game::flow::DontDestroy::created);
    ScenesManager* loader = ScenesManager::Instance;
    StartupScene* startup = StartupScene::Instance;

    SceneManager::LoadScene("startup_scene");
    RunFrames(120);
    EXPECT_EQ(GameObject::Find("Managers"), first) << "the first copy survives and stays on";
    EXPECT_EQ(ScenesManager::Instance, loader);
    EXPECT_EQ(StartupScene::Instance, startup);
    int copies = 0;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        if (root->name() == "Managers") {
            ++copies;
            EXPECT_FALSE(root->activeSelf()) << "the second copy switches itself off";
        }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(ScenesManager::CurrentSceneName(), "startup_scene") << "no second decision ran";
}

}  // namespace
