// The camera's fit to the screen's shape: the state and tablet flag by ratio, the in-view
// interface's scale (portrait screens as the same shape lying down), and a field of view that
// keeps the view across of 16:9 on narrower screens, within its cap.
#include "content/ui/ui_content.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/player/camera_manager.h"
#include "game/player/camera_messages.h"
#include "tests/support/engine_test.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <string>

namespace {

using namespace engine::core;
using engine::platform::Screen;
using game::player::CameraManager;

TEST(CameraAspect, StateScaleAndTabletByScreen) {
    struct Case {
        int width, height;
        const char* state;
        float scale;
        bool tablet;
    };
    const Case cases[] = {
        {1920, 1080, "16x9", 1.025f, false},
        {2048, 1536, "4x3", 1.35f, true},
        {1280, 1024, "5x4", 1.45f, true},
        {1440, 960, "3x2", 1.2f, true},
        {1280, 800, "16x10", 1.125f, true},
        {1280, 768, "5x3", 1.1f, true},
        {2160, 1080, "18x9", 0.95f, false},
        {2340, 1080, "19x9", 0.975f, false},
        // Upright phones: the tablet row by ratio, the interface as the shape lying down.
        {720, 1280, "5x4", 1.025f, true},
        {1080, 2340, "5x4", 0.975f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto a = CameraManager::AspectFor(static_cast<float>(c.width) / c.height);
        EXPECT_STREQ(a.state, c.state);
        EXPECT_EQ(a.tablet, c.tablet);
        EXPECT_FLOAT_EQ(CameraManager::InterfaceScaleFor(c.width, c.height), c.scale);
    }
    EXPECT_FLOAT_EQ(CameraManager::InterfaceScaleFor(0, 0), 1);
}

// The view across, in degrees, for a vertical field of view on a screen of that ratio.
float Across(float fov, float ratio) {
    return glm::degrees(2 * std::atan(std::tan(glm::radians(fov) / 2) * ratio));
}

TEST(CameraAspect, NarrowScreensWidenTheViewUpToTheCap) {
    struct Case {
        int width, height;
        float expected;  // < 0: the view across must match 16:9's
    };
    const Case cases[] = {
        {1920, 1080, 60},
        {2340, 1080, 60},
        {1280, 800, -1},
        {1024, 768, -1},
        {720, 1280, CameraManager::kMaxFieldOfView},
        {0, 0, 60},
    };
    const float wide = Across(60, 16.0f / 9.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const float fov = CameraManager::FieldOfViewFor(60, c.width, c.height);
        if (c.expected > 0)
            EXPECT_NEAR(fov, c.expected, 1e-3f);
        else
            EXPECT_NEAR(Across(fov, static_cast<float>(c.width) / c.height), wide, 0.01f);
        EXPECT_LE(fov, CameraManager::kMaxFieldOfView);
    }
}

class CameraAspectScene : public testing_support::EngineTest {
  protected:
    void TearDown() override {
        Screen::width = Screen::height = 0;
        EngineTest::TearDown();
    }
};

TEST_F(CameraAspectScene, TheMessageRootsFollowTheScreenAsItChanges) {
    content::ui::Setup();
    Screen::width = 2048, Screen::height = 1536;
    GameObject* root = GameObject::Create("ui");
    root->AddComponent<engine::ui::RectTransform>();
    auto* camera = GameObject::Create("camera")->AddComponent<CameraManager>();
    game::player::BuildCameraMessages(&root->transform(), *camera);
    ASSERT_NE(camera->rectResolution, nullptr);
    ASSERT_NE(camera->rectResolution2, nullptr);
    EXPECT_EQ(CameraManager::cameraResolution, "4x3");
    EXPECT_FLOAT_EQ(camera->rectResolution->transform().localScale().x, 1.35f);
    EXPECT_FLOAT_EQ(camera->rectResolution2->transform().localScale().y, 1.35f);

    Screen::width = 1920, Screen::height = 1080;  // the window was resized
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(CameraManager::cameraResolution, "16x9");
    EXPECT_FLOAT_EQ(camera->rectResolution->transform().localScale().x, 1.025f);
    EXPECT_FALSE(CameraManager::tabletLayout);
}

}  // namespace
