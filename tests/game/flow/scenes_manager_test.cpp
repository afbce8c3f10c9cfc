// The scene loader: the loading screens' timing around a scene change, the level and lobby
// sides with their time steps, the lobby count, and loads asked for while paused or replaced.
#include "game/flow/scenes_manager.h"
#include "game/flow/dont_destroy.h"
#include "game/flow/flow_hooks.h"
#include "tests/support/engine_test.h"

#include <optional>

using namespace engine::core;
using game::flow::FlowHooks;
using game::flow::ScenesManager;
using game::flow::UIManager;
using testing_support::Journal;

namespace {

struct ScreenCall {
    double time;
    UIManager::id uiID;
    bool show;
};

class ScenesManagerTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        saved = Hooks();
        SceneManager::deterministicLoads = true;
        SceneManager::Register("menu_scene", {});
        // A level scene is one with a level driver; the marker object stands for it.
        SceneManager::Register(
            "lvl_test", {nullptr, [](Scene&, std::any&) { GameObject::Create("LevelDriver"); }});
        FlowHooks::screen = [this](UIManager::id uiID, bool show) {
            screens.push_back({Time::unscaledTime, uiID, show});
        };
        FlowHooks::touchSteeringOff = [] { Journal().push_back("steering off"); };
        FlowHooks::clearRestoreLists = [] {
            Journal().push_back("restore lists, time scale " + std::to_string(Time::timeScale));
        };
        FlowHooks::hasLevelDriver = [] { return GameObject::Find("LevelDriver") != nullptr; };
        FlowHooks::prepareLevel = [] { Journal().push_back("level"); };
        FlowHooks::prepareLobby = [] { Journal().push_back("lobby"); };
        loadedHandler = SceneManager::sceneLoaded.Add([this](Scene& scene) {
            loads.push_back({Time::unscaledTime, scene.name()});
        });
        ConstructionScope scope;
        auto* managers = GameObject::Create("Managers");
        managers->AddComponent<game::flow::DontDestroy>();
        managers->AddComponent<ScenesManager>();
    }
    void TearDown() override {
        SceneManager::sceneLoaded.Remove(loadedHandler);
        Restore(saved);
        EngineTest::TearDown();
    }

    struct HookSet {
        decltype(FlowHooks::screen) screen;
        decltype(FlowHooks::touchSteeringOff) steering;
        decltype(FlowHooks::clearRestoreLists) restore;
        decltype(FlowHooks::hasLevelDriver) levelDriver;
        decltype(FlowHooks::prepareLevel) level;
        decltype(FlowHooks::prepareLobby) lobby;
    };
    static HookSet Hooks() {
        return {
            FlowHooks::screen,         FlowHooks::touchSteeringOff, FlowHooks::clearRestoreLists,
            FlowHooks::hasLevelDriver, FlowHooks::prepareLevel,     FlowHooks::prepareLobby};
    }
    static void Restore(const HookSet& h) {
        FlowHooks::screen = h.screen;
        FlowHooks::touchSteeringOff = h.steering;
        FlowHooks::clearRestoreLists = h.restore;
        FlowHooks::hasLevelDriver = h.levelDriver;
        FlowHooks::prepareLevel = h.level;
        FlowHooks::prepareLobby = h.lobby;
    }

    static void Run(double seconds) { RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
    static void Load(const std::string& scene) { ScenesManager::Instance->loadScene(scene); }
    std::optional<double> LastScreenTime(UIManager::id uiID, bool show) const {
        std::optional<double> t;
        for (const auto& c : screens)
            if (c.uiID == uiID && c.show == show) t = c.time;
        return t;
    }

    HookSet saved;
    int loadedHandler = 0;
    std::vector<ScreenCall> screens;
    std::vector<std::pair<double, std::string>> loads;
};

constexpr double kFrame = 1.0 / 60.0;

// Guards against a loader that swaps scenes before the designed delays, leaves the loading
// screens up, or drops them before the new scene is ready.
TEST_F(ScenesManagerTest, LoadingScreensCoverTheChangeAndGoHalfASecondAfterTheLoad) {
    for (const std::string scene : {"menu_scene", "lvl_test", "menu_scene"}) {
        SCOPED_TRACE(scene);
        screens.clear();
        loads.clear();
        const double start = Time::unscaledTime;
        const auto previous = ScenesManager::Instance->ao;
        Load(scene);
        EXPECT_EQ(ScenesManager::Instance->scene_name, scene);
        for (UIManager::id uiID : {UIManager::loadScreen, UIManager::loadIndicator})
            EXPECT_EQ(LastScreenTime(uiID, true), start);

        Run(0.5);
        EXPECT_EQ(ScenesManager::Instance->ao, previous) << "the load starts only after 0.6 s";
        Run(0.2);
        ASSERT_NE(ScenesManager::Instance->ao, previous);
        EXPECT_FALSE(ScenesManager::Instance->ao->allowSceneActivation);
        Run(0.8);
        EXPECT_TRUE(loads.empty()) << "activation is held for 1 s after the load started";

        Run(0.2);
        ASSERT_EQ(loads.size(), 1u);
        const double loaded = loads[0].first;
        EXPECT_GE(loaded - start, 1.6 - 1e-6);
        EXPECT_LE(loaded - start, 1.6 + 2 * kFrame);
        EXPECT_EQ(ScenesManager::CurrentSceneName(), scene);
        EXPECT_EQ(ScenesManager::CurrentScene(), SceneManager::BuildIndex(scene));

        Run(0.4);
        EXPECT_FALSE(LastScreenTime(UIManager::loadScreen, false)) << "hidden too early";
        Run(0.2);
        for (UIManager::id uiID : {UIManager::loadScreen, UIManager::loadIndicator}) {
            const auto hidden = LastScreenTime(uiID, false);
            ASSERT_TRUE(hidden);
            EXPECT_NEAR(*hidden - loaded, 0.5, 1.5 * kFrame);
        }
    }
}

// Guards against the wrong time steps for a kind of scene, steps run out of order, the lobby
// count moving on level loads, and a level that cannot tell it was entered from the lobby.
TEST_F(ScenesManagerTest, LevelAndLobbySidesSetTheirTimeStepsAndOnlyLobbyLoadsCount) {
    struct Case {
        std::string scene;
        float frameCap, fixedStep, particleStep;
        int loadMenuCount;
        std::vector<std::string> journal;
        std::string from;
    };
    const std::vector<std::string> common = {"steering off", "restore lists, time scale 1.000000"};
    auto with = [&](std::vector<std::string> tail) {
        auto j = common;
        j.insert(j.end(), tail.begin(), tail.end());
        return j;
    };
    const std::vector<Case> cases = {
        {"lvl_test", 0.033f, 0.033f, 0.05f, 0, with({"level"}), ""},
        {"menu_scene", 0.1f, 0.1f, 0.1f, 1, with({"lobby"}), "lvl_test"},
        {"lvl_test", 0.033f, 0.033f, 0.05f, 1, with({"level"}), "menu_scene"},
        {"lvl_test", 0.033f, 0.033f, 0.05f, 1, with({"level"}), "lvl_test"},
        {"menu_scene", 0.1f, 0.1f, 0.1f, 2, with({"lobby"}), "lvl_test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene + " then count " + std::to_string(c.loadMenuCount));
        Journal().clear();
        Time::timeScale = 0.5f;  // a slow-motion leftover from the last run
        Load(c.scene);
        Run(2.3);
        EXPECT_EQ(ScenesManager::CurrentSceneName(), c.scene);
        EXPECT_FLOAT_EQ(Time::maximumDeltaTime, c.frameCap);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime, c.fixedStep);
        EXPECT_FLOAT_EQ(Time::maximumParticleDeltaTime, c.particleStep);
        EXPECT_EQ(ScenesManager::loadMenuCount, c.loadMenuCount);
        EXPECT_EQ(Journal(), c.journal);
        EXPECT_EQ(ScenesManager::Instance->fromScene, c.from);
        EXPECT_EQ(Time::timeScale, 1.0f);
    }
}

// Guards against the start-up scene counting as a lobby load or dropping the loading screen
// that the start-up decision may have put up.
TEST_F(ScenesManagerTest, StartupSceneIsNeitherLobbyNorLevel) {
    SceneManager::Register("startup_scene", {});
    const float fixedStep = Time::fixedDeltaTime;
    SceneManager::LoadScene("startup_scene");
    Run(1);
    EXPECT_EQ(ScenesManager::loadMenuCount, 0);
    EXPECT_EQ(Time::fixedDeltaTime, fixedStep);
    EXPECT_TRUE(screens.empty());
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"steering off", "restore lists, time scale 1.000000"}));
}

// Guards against a load asked for from the pause screen (time scale 0) never happening.
TEST_F(ScenesManagerTest, LoadAskedForWhilePausedStillHappens) {
    Time::timeScale = 0;
    Load("menu_scene");
    Run(1.7);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(ScenesManager::CurrentSceneName(), "menu_scene");
    EXPECT_EQ(Time::timeScale, 1.0f);
    Run(0.6);
    EXPECT_TRUE(LastScreenTime(UIManager::loadScreen, false));
}

// Guards against two loads running at once when a second change is asked for before the
// first one has been activated: the last request wins, with its own full delays.
TEST_F(ScenesManagerTest, ANewRequestReplacesOneStillPending) {
    for (double second : {0.3, 1.0}) {  // before and after the first load has started
        SCOPED_TRACE(second);
        loads.clear();
        const double start = Time::unscaledTime;
        Load("menu_scene");
        Run(second);
        Load("lvl_test");
        Run(2.0);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].second, "lvl_test");
        EXPECT_GE(loads[0].first - start, second + 1.6 - 1e-6);
    }
}

// Guards against the loader depending on systems that a headless build may leave unwired.
TEST_F(ScenesManagerTest, UnwiredStepsAreSkipped) {
    Restore({FlowHooks::screen, nullptr, nullptr, nullptr, nullptr});
    Load("lvl_test");
    Run(2.3);
    EXPECT_EQ(ScenesManager::CurrentSceneName(), "lvl_test");
    EXPECT_EQ(ScenesManager::loadMenuCount, 1) << "without a level driver a scene is the lobby";
    EXPECT_TRUE(LastScreenTime(UIManager::loadIndicator, false));
}

}  // namespace
