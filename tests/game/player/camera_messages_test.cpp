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

// Messages that show at the same time never cover each other: a checkpoint passed with a speed
// pickup while gifts and a crystal are taken, a third message while two still show (it takes
// the row of the one shown longest), and the same message shown again (it keeps its row).
TEST_F(CameraMessages, MessagesShownTogetherNeverCoverEachOther) {
    content::ui::Setup();
    GameObject* root = GameObject::Create("ui");
    root->AddComponent<engine::ui::RectTransform>();
    auto* camera = GameObject::Create("camera")->AddComponent<game::player::CameraManager>();
    game::player::BuildCameraMessages(&root->transform(), *camera);
    using game::player::CameraMessage;
    // Where a label's text shows: its place, the text's own size, and room for its drift.
    struct Box {
        glm::vec2 lo, hi;
    };
    auto boxOf = [](engine::anim::Animator* a) {
        const glm::vec2 at = a->transform()
                                 .parent()
                                 ->gameObject()
                                 .GetComponent<engine::ui::RectTransform>()
                                 ->anchoredPosition;
        auto* text = a->GetComponent<engine::ui::Text>();
        const glm::vec2 half =
            text->Layout(a->GetComponent<engine::ui::RectTransform>()->sizeDelta, 1).size * 0.5f;
        constexpr glm::vec2 kDrift{12, 0};  // sideways only
        return Box{at - half - kDrift, at + half + kDrift};
    };
    auto showing = [](engine::anim::Animator* a) {
        const std::string s = a->GetCurrentState().name;
        return !s.empty() && s != "idle";
    };
    auto expectApart = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<engine::anim::Animator*> shown;
        for (auto* set :
             {&camera->animMessages, &camera->animMessagesGift, &camera->animMessagesCrystal})
            for (auto* a : *set)
                if (showing(a)) shown.push_back(a);
        EXPECT_GE(shown.size(), 2u);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Box a = boxOf(shown[i]), b = boxOf(shown[j]);
                const bool overlap =
                    a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
                EXPECT_FALSE(overlap)
                    << shown[i]->gameObject().name() << " covers " << shown[j]->gameObject().name();
            }
    };

    for (int k = 0; k < 6; ++k) camera->ShowMessageGift();
    camera->ShowMessageCrystal();
    camera->ShowMessage(CameraMessage::speed);
    RunFrames(12);
    camera->ShowMessage(CameraMessage::checkpoint);
    RunFrames(6);
    expectApart("a speed pickup, a checkpoint, gifts and a crystal");

    auto rowOf = [&](CameraMessage m) {
        return boxOf(camera->animMessages[static_cast<size_t>(m)]).lo.y;
    };
    const float checkpointRow = rowOf(CameraMessage::checkpoint);
    camera->ShowMessage(CameraMessage::heart);
    RunFrames(6);
    EXPECT_FALSE(showing(camera->animMessages[static_cast<size_t>(CameraMessage::speed)]) &&
                 rowOf(CameraMessage::speed) == rowOf(CameraMessage::heart));
    EXPECT_EQ(rowOf(CameraMessage::checkpoint), checkpointRow) << "the fresher one stays";
    expectApart("a heart while two messages show");

    camera->ShowMessage(CameraMessage::checkpoint);
    RunFrames(6);
    EXPECT_EQ(rowOf(CameraMessage::checkpoint), checkpointRow) << "shown again where it shows";
    expectApart("the checkpoint message again");
}

}  // namespace
