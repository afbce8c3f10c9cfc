// The run-over card and the training's intro panels come from screen files under the level's
// interface; a file out of step with the code names the element it lacks.
#include "engine/anim/animator.h"
#include "engine/ui/text.h"
#include "game/core/saving.h"
#include "game/flow/screen_child.h"
#include "game/i18n/localization.h"
#include "game/level/level_ui.h"
#include "tests/support/engine_test.h"

using namespace engine;
using namespace game::level;

namespace {

class ScreenFiles : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::core::Saving::PrepareData();
        game::i18n::Localization::ChangeLanguage(game::i18n::Language::English);
    }
};

TEST_F(ScreenFiles, TheRunOverCardShowsTheOutcomeUnderTheInterface) {
    core::LogCapture log;
    LevelUI::ShowRunOver(false);
    core::GameObject* card = LevelUI::Canvas()->gameObject().FindChild("runOver");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->activeSelf());
    for (const char* line : {"title", "hint"}) {
        auto* text = game::flow::ChildComponent<ui::Text>(*card, line);
        ASSERT_NE(text, nullptr) << line;
        EXPECT_FALSE(text->text().empty()) << line;
    }
    LevelUI::HideRunOver();
    EXPECT_FALSE(card->activeSelf());
    const int children = LevelUI::Canvas()->transform().childCount();
    LevelUI::ShowRunOver(true);  // the same card again, not a second one
    EXPECT_EQ(LevelUI::Canvas()->transform().childCount(), children);
    EXPECT_TRUE(card->activeSelf());
    EXPECT_FALSE(log.Contains("has no"));
}

TEST_F(ScreenFiles, TheIntroHasThreeHiddenPanelsThatAppearInTurn) {
    core::LogCapture log;
    auto* intro = core::GameObject::Create("intro")->AddComponent<IntroFlow>();
    intro->showIntro();
    ASSERT_EQ(intro->anims.size(), 3u);
    for (auto* a : intro->anims) EXPECT_FALSE(a->gameObject().activeSelf());
    RunFrames(62);  // the first panel at 1 s
    EXPECT_TRUE(intro->anims[0]->gameObject().activeSelf());
    EXPECT_FALSE(intro->anims[1]->gameObject().activeSelf());
    EXPECT_FALSE(log.Contains("has no"));
}

TEST_F(ScreenFiles, AMissingElementOrComponentIsNamedWithItsScreen) {
    core::GameObject* screen = core::GameObject::Create("someScreen");
    core::GameObject::Create("label", &screen->transform());
    core::LogCapture log;
    EXPECT_EQ(game::flow::Child(*screen, "absent"), nullptr);
    EXPECT_TRUE(log.Contains("Screen someScreen has no element 'absent'"));
    EXPECT_EQ(game::flow::ChildComponent<ui::Text>(*screen, "label"), nullptr);
    EXPECT_TRUE(log.Contains("element 'label' has no engine::ui::Text"));
}

}  // namespace
