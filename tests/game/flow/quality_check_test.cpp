// The frame-rate check: a slow device steps down to the level it can carry, a fast one keeps
// the player's level, a stored level is never raised, one slow frame decides nothing, and a
// context below the game's shaders always gets the lowest level.
#include "game/flow/quality_check.h"

#include "engine/platform/screen.h"
#include "game/core/saving.h"
#include "game/flow/flow_hooks.h"
#include "game/flow/fps_display.h"
#include "tests/support/engine_test.h"

using namespace engine::core;
using engine::platform::Screen;
using game::core::Saving;
using game::flow::FlowHooks;
using game::flow::QualityCheck;

namespace {

class QualityCheckTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Saving::PrepareData();
        Screen::hasDisplay = true;
        Screen::shaderLevel3 = true;
        FlowHooks::applyQuality = [this] { applied.push_back(Quality()); };
    }
    void TearDown() override {
        FlowHooks::applyQuality = nullptr;
        Screen::hasDisplay = Screen::shaderLevel3 = false;
        EngineTest::TearDown();
    }
    static std::string Quality() { return Saving::getData(Saving::Player::settings, "qlty"); }
    // Frames at the first rate until 1.5 s of real time, then at the second, up to 2.5 s; a
    // hitch frame of that length is put in the middle of the first stretch.
    static void Ride(float firstFps, float secondFps, double hitch = 0) {
        GameObject::Create("managers")->AddComponent<QualityCheck>();
        bool hitchDone = hitch <= 0;
        while (Time::unscaledTime < 2.5) {
            double dt = Time::unscaledTime < 1.5 ? 1.0 / firstFps : 1.0 / secondFps;
            if (!hitchDone && Time::unscaledTime > 1.2) dt = hitch, hitchDone = true;
            Engine::Frame(dt);
        }
    }
    std::vector<std::string> applied;
};

TEST_F(QualityCheckTest, TheLevelFollowsTheMeasuredFrameRate) {
    struct Case {
        const char* name;
        const char* stored;
        float first, second;
        const char* expected;
        std::vector<std::string> applied;
    };
    const Case cases[] = {
        {"slow throughout: down to the lowest", "2", 58, 58, "0", {"1", "0"}},
        {"fast: the player's level stays", "2", 60, 60, "2", {}},
        {"fast once lowered: stays at 1", "2", 40, 120, "1", {"1"}},
        {"a stored lower level is never raised", "0", 40, 120, "0", {"0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        SetUp();
        applied.clear();
        Saving::setData(Saving::Player::settings, "qlty", c.stored);
        Ride(c.first, c.second);
        EXPECT_EQ(Quality(), c.expected);
        EXPECT_EQ(applied, c.applied);
    }
}

TEST_F(QualityCheckTest, OneSlowFrameDoesNotLowerTheLevel) {
    Ride(60, 60, 0.5);
    EXPECT_EQ(Quality(), "2");
    EXPECT_TRUE(applied.empty());
}

TEST_F(QualityCheckTest, AContextBelowTheGamesShadersStartsAtTheLowestLevel) {
    Screen::shaderLevel3 = false;
    GameObject::Create("managers")->AddComponent<QualityCheck>();
    EXPECT_EQ(Quality(), "0");
    EXPECT_EQ(applied, std::vector<std::string>{"0"});
}

TEST_F(QualityCheckTest, AHeadlessRunLeavesTheStoredLevelAlone) {
    Screen::hasDisplay = false;
    Ride(10, 10);
    EXPECT_EQ(Quality(), "2");
    EXPECT_TRUE(applied.empty());
}

TEST(FPSDisplay, LabelShowsMillisecondsAndFramesPerSecond) {
    EXPECT_EQ(game::flow::FPSDisplay::Label(0.02f), "20.0 ms (50 fps)");
    EXPECT_EQ(game::flow::FPSDisplay::Label(0.0f), "0.0 ms (0 fps)");
}

}  // namespace
