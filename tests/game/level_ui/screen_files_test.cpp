// The after-run screens and the training's intro panels come from screen files; a file out of
// step with the code names the element it lacks.
#include "engine/anim/animator.h"
#include "engine/ui/text.h"
#include "game/core/saving.h"
#include "game/flow/screen_child.h"
#include "game/flow/ui_animation.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/localization.h"
#include "game/level/level_ui.h"
#include "tests/support/engine_test.h"

using namespace engine;
using namespace game::level;

namespace {

// Builds the after-run screens and the training's intro, then looks up their elements by the names
// the code uses. The lookups go through Child and ChildComponent, which return null and log a line
// with "has no" when something is absent, so the tests check both the pointers and the captured
// log. The save data and the English language are set up before any screen is made. The last test
// checks the wording of those log lines on a small screen built by hand.
class ScreenFiles : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::core::Saving::PrepareData();
        game::i18n::Localization::ChangeLanguage(game::i18n::Language::English);
    }
};

// Every element the after-run screens' code binds to is in their files, and each text the code
// fills from the string tables is filled.
TEST_F(ScreenFiles, TheAfterRunScreensHaveEveryElementTheirCodeNames) {
    using game::flow::UIManager;
    // The root has to exist before UIManager::Screen() is asked for a panel below.
    game::flow::UIManager::CreateRoot();
    const struct {
        UIManager::id screen;
        std::vector<const char*> elements;
    } cases[] = {
        {UIManager::inGameResults,
         {"level_name", "text_status", "text_difficulty", "text_result", "text_total",
          "gifts_collected", "gifts_lives_bonus", "gifts_lives_count", "gifts_total", "difficulty",
          "img_diffLabel", "anim_newRecord", "doubleGifts", "game_type", "but_continue",
          "but_toMenu", "but_restart", "but_2xAds"}},
        {UIManager::inGameResultsAds, {"text_gifts", "but_watch", "but_close"}},
        {UIManager::inGamePause,
         {"obj_lvlData",
          "text_lvl",
          "img_lvl",
          "img_type",
          "anim_diff",
          "obj_cupData",
          "text_currentRec",
          "text_bestRec",
          "text_totalRec",
          "but_best",
          "but_total",
          "checkboxSoundIngame",
          "checkboxMusicIngame",
          "checkboxMSAAIngame",
          "checkboxQualityIngame",
          "img_controlIngame",
          "but_msaaIngame",
          "anim_qualChangeIngame",
          "but_resume",
          "but_restart",
          "but_toMenu",
          "but_quit"}},
        {UIManager::inGameRestart, {"but_restart", "but_start", "but_ad", "but_back", "text_gems"}},
        {UIManager::inGameRestartAds, {"but_watch", "but_close"}},
        {UIManager::inGameAddLive, {"obj_gems", "but_gems", "but_ad", "but_close", "text_gems"}},
    };
    // Starts after the root is built, so it listens to the lookups in the loop.
    core::LogCapture log;
    for (const auto& c : cases) {
        // Without a "card" the screen was not laid out from its file, and the test stops there
        // rather than listing every element as missing.
        core::GameObject* panel =
            game::flow::UIManager::Screen(c.screen)->gameObject().FindChild("card");
        ASSERT_NE(panel, nullptr) << UIManager::Name(c.screen) << " is laid out by its file";
        for (const char* name : c.elements)
            EXPECT_NE(
                game::flow::Child(game::flow::UIManager::Screen(c.screen)->gameObject(), name),
                nullptr)
                << UIManager::Name(c.screen) << ": " << name;
    }
    // Both lookup messages contain these words, so one search covers a missing element and a
    // missing component.
    EXPECT_FALSE(log.Contains("has no"));
}

TEST_F(ScreenFiles, TheIntroHasThreeHiddenPanelsThatAppearInTurn) {
    // Opened before the intro is built, so an element missing during its setup is caught too.
    core::LogCapture log;
    auto* intro = core::GameObject::Create("intro")->AddComponent<IntroFlow>();
    intro->showIntro();
    ASSERT_EQ(intro->anims.size(), 3u);
    for (auto* a : intro->anims) EXPECT_FALSE(a->gameObject().activeSelf());
    // At sixty frames a second the first panel is due at frame 60; two more give it room, while
    // the second panel must still be waiting.
    RunFrames(62);  // the first panel at 1 s
    EXPECT_TRUE(intro->anims[0]->gameObject().activeSelf());
    EXPECT_FALSE(intro->anims[1]->gameObject().activeSelf());
    EXPECT_FALSE(log.Contains("has no"));
}

TEST_F(ScreenFiles, AMissingElementOrComponentIsNamedWithItsScreen) {
    core::GameObject* screen = core::GameObject::Create("someScreen");
    // A bare object without a Text: its name is found but the component is not, which separates
    // the second message from the first.
    core::GameObject::Create("label", &screen->transform());
    core::LogCapture log;
    EXPECT_EQ(game::flow::Child(*screen, "absent"), nullptr);
    // The message has to name both the screen and the element, so that a faulty file can be found
    // from the log alone.
    EXPECT_TRUE(log.Contains("Screen someScreen has no element 'absent'"));
    EXPECT_EQ(game::flow::ChildComponent<ui::Text>(*screen, "label"), nullptr);
    EXPECT_TRUE(log.Contains("element 'label' has no engine::ui::Text"));
}

}  // namespace
