// The in-view help text sits on a dark backing sized to what it says, so it reads on snow; the
// gift and crystal messages pop in turn from their own sets.
#include "game/player/camera_messages.h"

#include "content/ui/ui_content.h"
#include "engine/anim/animator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/player/camera_manager.h"
#include "tests/support/engine_test.h"

namespace {

using namespace engine::core;

class HelpBacking : public testing_support::EngineTest {};
class CameraMessages : public testing_support::EngineTest {};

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

// Gifts come in quick runs: each message of the set pops at its own spot (its state named by its
// place in the set), the next one takes the next label and the set starts over at its end; the
// crystals' set turns on its own.
TEST_F(CameraMessages, GiftAndCrystalMessagesPopInTurnFromTheirOwnSets) {
    content::ui::Setup();
    GameObject* root = GameObject::Create("ui");
    root->AddComponent<engine::ui::RectTransform>();
    auto* camera = GameObject::Create("camera")->AddComponent<game::player::CameraManager>();
    game::player::BuildCameraMessages(&root->transform(), *camera);
    using Camera = game::player::CameraManager;
    const struct {
        const char* name;
        void (Camera::*show)();
        std::vector<engine::anim::Animator*> Camera::*set;
    } cases[] = {
        {"gifts", &Camera::ShowMessageGift, &Camera::animMessagesGift},
        // After the gifts' turns: the crystals' set still starts at its first label.
        {"crystals", &Camera::ShowMessageCrystal, &Camera::animMessagesCrystal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& set = camera->*c.set;
        ASSERT_GT(set.size(), 1u);
        for (size_t i = 0; i < 2 * set.size() + 1; ++i) {
            (camera->*c.show)();
            const size_t k = i % set.size();
            EXPECT_TRUE(set[k]->enabled());
            EXPECT_EQ(set[k]->GetCurrentState(0).name, std::to_string(k)) << "call " << i;
        }
    }
}

}  // namespace
