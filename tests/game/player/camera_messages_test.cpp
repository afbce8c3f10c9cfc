// The in-view help text sits on a dark backing sized to what it says, so it reads on snow.
#include "game/player/camera_messages.h"

#include "content/ui/ui_content.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/player/camera_manager.h"
#include "tests/support/engine_test.h"

namespace {

using namespace engine::core;

class HelpBacking : public testing_support::EngineTest {};

TEST_F(HelpBacking, FollowsTheTextAndSitsBehindIt) {
    content::ui::Setup();  // the fonts
    GameObject* root = GameObject::Create("ui");
    root->AddComponent<engine::ui::RectTransform>();
    auto* camera = GameObject::Create("camera")->AddComponent<game::player::CameraManager>();
    game::player::BuildCameraMessages(&root->transform(), *camera);
    ASSERT_NE(camera->helpInfoBacking, nullptr);
    ASSERT_NE(camera->helpInfoText, nullptr);
    // The backing is drawn first: it comes before the text among the hint's children.
    const Transform* hint = camera->helpInfoBacking->transform().parent();
    ASSERT_EQ(hint, camera->helpInfoText->transform().parent());
    EXPECT_EQ(hint->GetChild(0), &camera->helpInfoBacking->transform());

    struct Case {
        const char* text;
        float minWidth, maxWidth;
    };
    const Case cases[] = {{"", 0, 0},
                          {"Go!", 60, 260},
                          {"Pass every gate on your way down!", 500, 960},
                          {"A hint far too long to fit on one line of the view at this size, "
                           "so it wraps onto a second line",
                           800, 960}};
    float lastWidth = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        camera->helpInfoText->SetText(c.text);
        game::player::FitHelpBacking(*camera);
        const glm::vec2 size = camera->helpInfoBacking->sizeDelta;
        EXPECT_GE(size.x, c.minWidth);
        EXPECT_LE(size.x, c.maxWidth);
        EXPECT_GT(size.x, lastWidth);
        lastWidth = size.x;
    }
}

}  // namespace
