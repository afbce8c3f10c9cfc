// Each level drawn from its start camera: the lower middle of the picture is the track (bright
// snow), the top is sky rather than ground, and the picture is written for a person to look at.
#include "content/levels/level_scenes.h"
#include "engine/core/scene.h"
#include "engine/platform/image_file.h"
#include "tests/engine/render/gl/render_test.h"

#include <gtest/gtest.h>

namespace content::levels {
namespace {

class LevelRender : public render_test::RenderTest {};

TEST_F(LevelRender, EveryLevelShowsSnowUnderTheCameraAndSkyAbove) {
    for (const std::string& name : LevelSceneNames()) {
        SCOPED_TRACE(name);
        RegisterLevelScenes();
        engine::core::SceneManager::LoadScene(name);
        engine::platform::Image image = DrawFrames(2);
        engine::platform::WritePng(render_test::OutputPath(name + ".png"), image);
        glm::vec3 track = render_test::Average(image, 560, 560, 720, 680);
        EXPECT_GT(track.r + track.g + track.b, 1.8f) << "track not under the camera";
        glm::vec3 sky = render_test::Average(image, 0, 0, 1280, 30);
        EXPECT_GT(glm::length(sky - track), 0.1f) << "the ground fills the picture: no sky";
    }
}

}  // namespace
}  // namespace content::levels
