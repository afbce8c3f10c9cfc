/*
 * Covers the registry of scenes and the change from one scene to the next, both held back and
 * forced. SetUp() registers two scenes: one with just a build function, and one with a prepare
 * step whose result is passed on to its build function. The tests then load them by name and look
 * for the objects they create.
 */
#include "tests/support/engine_test.h"

#include <atomic>

using namespace engine::core;
using testing_support::EngineTest;

namespace {

class Scenes : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::Register(
            "first", {nullptr, [](Scene&, std::any&) { GameObject::Create("first_object"); }});
        SceneManager::Register(
            "second",
            {[]() -> std::any { return std::string("prepared on a worker"); },
             [](Scene&, std::any& p) { GameObject::Create(std::any_cast<std::string>(p)); }});
    }
};

TEST_F(Scenes, HeldActivationWaitsThenReplacesTheSceneAndRaisesLoaded) {
    SceneManager::LoadScene("first");
    GameObject* keeper = GameObject::Create("keeper");
    GameObject::DontDestroyOnLoad(keeper);
    Ref<GameObject> firstObject(GameObject::Find("first_object"));
    ASSERT_TRUE(firstObject);

    std::vector<std::string> loaded;
    SceneManager::sceneLoaded.Add([&](Scene& s) { loaded.push_back(s.name()); });
    auto op = SceneManager::LoadSceneAsync("second");
    // Set before any frame has run, so the new scene can't be swapped in ahead of the checks.
    op->allowSceneActivation = false;
    // The short sleeps give the preparation real time to finish. The limit of 200 frames makes a
    // load that is stuck fail the check below instead of hanging the test.
    for (int i = 0; i < 200 && op->progress() < 0.9f; ++i) {
        Engine::Frame(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // 0.9 is where a load waits when it is ready but not allowed to activate.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "first");
    EXPECT_TRUE(loaded.empty());

    op->allowSceneActivation = true;
    Engine::Frame(0.01);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "second");
    EXPECT_EQ(loaded, (std::vector<std::string>{"second"}));
    EXPECT_FALSE(firstObject);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_NE(GameObject::Find("prepared on a worker"), nullptr);
}

TEST_F(Scenes, FinishLoadingSwapsAHeldLoadInAtOnceWithoutAFrame) {
    SceneManager::LoadScene("first");
    auto op = SceneManager::LoadSceneAsync("second");
    op->allowSceneActivation = false;
    SceneManager::FinishLoading();  // waits for the worker even when loads are not deterministic
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "second");
    EXPECT_NE(GameObject::Find("prepared on a worker"), nullptr);
    SceneManager::FinishLoading();  // nothing pending: nothing happens
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "second");
}

TEST_F(Scenes, RegistryKeepsBuildIndexesInRegistrationOrder) {
    EXPECT_EQ(SceneManager::BuildIndex("first"), 0);
    EXPECT_EQ(SceneManager::BuildIndex("second"), 1);
    EXPECT_EQ(SceneManager::BuildIndex("missing"), -1);
    LogCapture log;
    SceneManager::LoadScene("missing");
    EXPECT_TRUE(log.Contains("not registered"));
}

TEST_F(Scenes, SceneExtensionsOutliveTheSceneObjects) {
    struct World {
        // Shared, so the test can hold on to the counter after the World that owned it is gone.
        std::shared_ptr<std::atomic<int>> users = std::make_shared<std::atomic<int>>(0);
    };
    struct User : Behaviour {
        World* world = nullptr;
        // Reaches into the extension while the scene is being torn down, which is valid as long as
        // the extension is destroyed after the objects.
        void OnDestroy() override { world->users->fetch_sub(1); }
    };
    SceneManager::LoadScene("first");
    World& w = SceneManager::GetActiveScene().Extension<World>();
    auto users = w.users;
    auto* u = GameObject::Create("u")->AddComponent<User>();
    u->world = &w;
    users->fetch_add(1);
    SceneManager::LoadScene("second");
    // The load has ended the old scene, so the count is read through the test's own pointer and
    // not through w.
    EXPECT_EQ(users->load(), 0);
}

TEST_F(Scenes, ResetLeavesNoObjectsBehind) {
    SceneManager::LoadScene("first");
    // Marked to survive scene changes, but a reset must remove it all the same.
    GameObject::DontDestroyOnLoad(GameObject::Create("keeper"));
    Engine::Reset();
    EXPECT_EQ(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("first_object"), nullptr);
    EXPECT_EQ(Time::frameCount, 0);
}

}  // namespace
