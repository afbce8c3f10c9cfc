// The in-run interface: the progress bar follows ProgressBar, the lives indicator's states and
// hearts, the gift counter's text and pop, the steering overlay by scheme, the mode banner and
// the pause button's hook.
#include "game/level/level_ui.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/economy/lives_manager.h"
#include "game/economy/lives_ui.h"
#include "game/level/game_info.h"
#include "game/level/game_results.h"
#include "game/level/level_hud_art.h"
#include "game/level/player_progress.h"
#include "game/player/control_manager.h"
#include "tests/support/engine_test.h"

using namespace engine;
using namespace game::level;
using game::economy::CoinsManager;
using game::economy::LivesManager;
using game::economy::LivesUI;
using game::player::ControlManager;

namespace {

// Drives the in-run interface through the calls the game makes and reads back what the player
// would see: animator state names, canvas group alpha, active children and texts. SetUp obtains
// the level canvas from LevelUI::Canvas(), and the lives, gifts, controls and banner are then
// reached through their Instance pointers. Game values such as lives, scheme or stars are static
// or saved, so a test sets them first, triggers the interface, and lets Run step the frames before
// it checks a fade. Most tables reuse one canvas for their cases, so a case also has to undo what
// the one before it left.
class LevelUITest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = LevelUI::Canvas();
        ASSERT_NE(canvas, nullptr);
    }
    // Converts seconds to frames at sixty a second. The added half rounds to the nearest frame, so
    // 0.05 s gives 3 frames even if the product falls just under 3.
    static void Run(double seconds) { RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
    // A null animator gives an empty name, so a missing one shows up as a failed comparison
    // instead of a crash.
    static std::string State(const anim::Animator* a, int layer = 0) {
        return a ? a->GetCurrentState(layer).name : "";
    }
    // The component's own object must carry a CanvasGroup, since the lookup is used unchecked.
    static float Alpha(const core::Component* c) {
        return c->GetComponent<ui::CanvasGroup>()->alpha;
    }
    int HeartsOn() const {
        int n = 0;
        // Each activeSelf() adds 0 or 1 to the count. Every slot from heart0 up must exist,
        // because the child is dereferenced without a test.
        for (int i = 0; i < hud::kHeartSlots; ++i)
            n += canvas->gameObject().FindChild("heart" + std::to_string(i))->activeSelf();
        return n;
    }
    LevelCanvas* canvas = nullptr;
};

// ---- the progress bar ----------------------------------------------------------------------

TEST_F(LevelUITest, BarFollowsTheProgressValues) {
    // Fill and marks are fractions of max: with max 200, checkpoints at 50 and 120 sit at 0.25 and
    // 0.6, and value 100 fills half. A max of 0 must give zeros rather than the result of a
    // division by it.
    struct Case {
        float max, c1, c2, value;
        float fill, mark1, mark2;
        bool icons;
    } cases[] = {
        {200, 50, 120, 0, 0, 0.25f, 0.6f, true},
        {200, 50, 120, 100, 0.5f, 0.25f, 0.6f, true},
        {200, 50, 120, 260, 1, 0.25f, 0.6f, true},  // past the finish: full, no further
        {80, 0, 0, 20, 0.25f, 0, 0, false},         // a level without checkpoints
        {80, 0.5f, 0.7f, 40, 0.5f, 0.5f / 80, 0.7f / 80, false},  // below one metre: no checkpoints
        {0, 0, 0, 0, 0, 0, 0, false},                             // no path measured yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.max << " value " << c.value);
        // Prepare sets the length that UpdateBar measures against, so it has to come first. It
        // must also clear the last case: the 80 m level has to switch off the checkpoint icons
        // that the 200 m level left on.
        ProgressBar::Prepare(c.max, c.c1, c.c2);
        ProgressBar::UpdateBar(c.value);
        EXPECT_NEAR(canvas->BarFill(), c.fill, 1e-4f);
        // Sliders 1 and 2 hold the checkpoint marks. They are still placed when the icons are
        // hidden, as with 0.5 / 80.
        EXPECT_NEAR(canvas->progressBars[1]->normalizedValue(), c.mark1, 1e-4f);
        EXPECT_NEAR(canvas->progressBars[2]->normalizedValue(), c.mark2, 1e-4f);
        EXPECT_EQ(canvas->img_check1->activeSelf(), c.icons);
        EXPECT_EQ(canvas->img_check2->activeSelf(), c.icons);
        EXPECT_TRUE(canvas->barGroup->activeSelf());
        EXPECT_FALSE(canvas->distance->activeSelf());
    }
}

TEST_F(LevelUITest, BarIsNotDraggable) {
    for (ui::Slider* s : canvas->progressBars) {
        ASSERT_NE(s, nullptr);
        // An interactable slider would take the player's touch and move the progress by hand.
        EXPECT_FALSE(s->IsInteractable());
    }
}

TEST_F(LevelUITest, CupsShowTheDistanceTextInsteadOfTheBar) {
    ProgressBar::PrepareCup();
    ProgressBar::UpdateCup(1234);
    EXPECT_FALSE(canvas->barGroup->activeSelf());
    EXPECT_TRUE(canvas->distance->activeSelf());
    // Thousands are set apart by a space and the unit follows without one.
    EXPECT_EQ(canvas->distanceText->text(), "1 234m");
    // A travel level prepared afterwards brings the bar back.
    ProgressBar::Prepare(100, 10, 20);
    EXPECT_TRUE(canvas->barGroup->activeSelf());
    EXPECT_FALSE(canvas->distance->activeSelf());
}

TEST_F(LevelUITest, ShowingAndHidingTheBarFades) {
    LevelUI::ShowProgressBar(true);
    // Thirty frames must be enough for the whole fade, as the alpha is compared with its end
    // value.
    Run(0.5);
    EXPECT_EQ(State(canvas->progress), "show");
    EXPECT_FLOAT_EQ(Alpha(canvas->progress), 1);
    LevelUI::ShowProgressBar(false);
    Run(0.5);
    EXPECT_EQ(State(canvas->progress), "hide");
    EXPECT_FLOAT_EQ(Alpha(canvas->progress), 0);
}

TEST_F(LevelUITest, HidingABarNeverShownDoesNotFlashIt) {
    LevelUI::ShowProgressBar(false);
    Run(0.1);
    // The state has to remain "hidden". Entering "hide" would play a fade out of a bar that was
    // never visible.
    EXPECT_EQ(State(canvas->progress), "hidden");
    EXPECT_FLOAT_EQ(Alpha(canvas->progress), 0);
}

// ---- lives ---------------------------------------------------------------------------------

TEST_F(LevelUITest, LivesShowAHeartPerLife) {
    ASSERT_NE(LivesUI::Instance, nullptr);
    for (int lives = 1; lives <= hud::kHeartSlots; ++lives) {
        SCOPED_TRACE(lives);
        // The count is written straight to the manager, and UpdateLives has to pick it up from
        // there.
        LivesManager::lives = lives;
        LivesUI::Instance->UpdateLives();
        Run(1.0);
        EXPECT_EQ(State(LivesUI::Instance->anim), "show" + std::to_string(lives));
        EXPECT_EQ(HeartsOn(), lives);
        EXPECT_FLOAT_EQ(Alpha(LivesUI::Instance), 1);
    }
}

TEST_F(LevelUITest, ALostLifeBreaksOneHeart) {
    // The state is named after the lives left, so going from 4 to 3 plays "loose3". The last heart
    // has no loose state of its own and uses "show1", while zero or fewer lives lead to "stay".
    struct Case {
        int before, left;
        const char* state;
    } cases[] = {
        {4, 3, "loose3"}, {3, 2, "loose2"}, {2, 1, "show1"}, {1, 0, "stay"}, {1, -1, "stay"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        LivesManager::lives = c.before;
        // Shows the full row first, so that DeductLive has a heart to take away.
        LivesUI::Instance->UpdateLives();
        Run(1.0);
        LivesManager::lives = c.left;
        LivesUI::Instance->DeductLive();
        // Three frames are enough to enter the state; the hearts are counted only after a further
        // second, when the break is over.
        Run(0.05);
        EXPECT_EQ(State(LivesUI::Instance->anim), c.state);
        Run(1.0);
        // A count of -1 must show no hearts, just as 0 does.
        EXPECT_EQ(HeartsOn(), std::max(c.left, 0));
        EXPECT_FLOAT_EQ(Alpha(LivesUI::Instance), 1);  // the row stays while riding
    }
}

TEST_F(LevelUITest, EveryLivesStateExists) {
    // States are looked up by names built from numbers, so a gap in the controller would otherwise
    // appear only at that number of lives.
    const auto* controller = LivesUI::Instance->anim->controller();
    for (int n = 1; n <= hud::kHeartSlots; ++n)
        EXPECT_GE(controller->layers[0].FindState("show" + std::to_string(n)), 0) << n;
    // Losing a life from a full row leaves one less than the slots, so there is no loose state for
    // the full number, and one life left uses "show1".
    for (int n = 2; n < hud::kHeartSlots; ++n)
        EXPECT_GE(controller->layers[0].FindState("loose" + std::to_string(n)), 0) << n;
    for (const char* s : {"stay", "hide"}) EXPECT_GE(controller->layers[0].FindState(s), 0) << s;
}

TEST_F(LevelUITest, HiddenLivesFadeOut) {
    LivesManager::lives = 3;
    LivesUI::Instance->UpdateLives();
    Run(1.0);
    LivesUI::Instance->Hide();
    Run(0.5);
    EXPECT_EQ(State(LivesUI::Instance->anim), "hide");
    EXPECT_FLOAT_EQ(Alpha(LivesUI::Instance), 0);
}

// ---- the gift counter ----------------------------------------------------------------------

TEST_F(LevelUITest, CounterShowsTheGiftsPickedUpThisRun) {
    auto* gifts = GiftsUI_ingame::Instance;
    ASSERT_NE(gifts, nullptr);
    // Seven gifts before the reset make sure the "0" below comes from the reset and not from a
    // counter that never moved.
    for (int i = 0; i < 7; ++i) CoinsManager::AddGift();
    LevelUI::ResetRunGifts();
    EXPECT_EQ(gifts->text->text(), "0");
    LevelUI::ShowGiftsCounter();
    Run(0.5);
    EXPECT_FLOAT_EQ(Alpha(gifts), 1);
    // Each pair is the gifts added and the running total expected: 1, then 1 + 4 = 5, then 5 +
    // 1229 = 1234, which also brings in the thousands' space.
    const std::pair<int, const char*> picks[] = {{1, "1"}, {4, "5"}, {1229, "1 234"}};
    for (auto [n, text] : picks) {
        for (int i = 0; i < n; ++i) CoinsManager::AddGift();
        Run(0.1);
        EXPECT_EQ(gifts->text->text(), text);
        EXPECT_EQ(State(gifts->anim), "update");
    }
    Run(2.5);  // the pop settles two seconds after the last gift
    EXPECT_EQ(State(gifts->anim), "end");
    EXPECT_FLOAT_EQ(Alpha(gifts), 1);
    LevelUI::HideRunInterface();
    Run(0.5);
    EXPECT_FLOAT_EQ(Alpha(gifts), 0);
}

TEST_F(LevelUITest, ARestartResetsTheCounterWithoutAPop) {
    LevelUI::ShowGiftsCounter();
    for (int i = 0; i < 3; ++i) CoinsManager::AddGift();
    // Lets the pop from the three gifts settle in "end" first, so an "update" seen after the reset
    // could only come from the reset itself.
    Run(3.0);
    LevelUI::ResetRunGifts();
    Run(0.1);
    EXPECT_EQ(GiftsUI_ingame::Instance->text->text(), "0");
    EXPECT_EQ(State(GiftsUI_ingame::Instance->anim), "end");
}

// ---- steering overlay, banner, pause -------------------------------------------------------

TEST_F(LevelUITest, OverlayFollowsTheSchemeAndFadesOut) {
    auto* controls = ControlUI::Instance;
    ASSERT_NE(controls, nullptr);
    auto& root = controls->gameObject();
    // Scheme 1 steers by the screen's halves and scheme 2 by tilt; each must show its own hints
    // and hide the other's.
    struct Case {
        int scheme;
        const char* state;
        bool halves, tilt;
    } cases[] = {{1, "show", true, false}, {2, "show2", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ControlManager::ControlSystem = c.scheme;
        // In the second case the animator is still disabled from the end of the first, so
        // ShowControls has to enable it again.
        LevelUI::ShowControls();
        Run(1.0);
        EXPECT_EQ(State(controls->anim), c.state);
        EXPECT_FLOAT_EQ(Alpha(controls), 1);
        EXPECT_EQ(root.FindChild("hintLeft")->activeSelf(), c.halves);
        EXPECT_EQ(root.FindChild("hintRight")->activeSelf(), c.halves);
        EXPECT_EQ(root.FindChild("tilt")->activeSelf(), c.tilt);
        Run(hud::kControlsHold);
        EXPECT_FLOAT_EQ(Alpha(controls), 0);
        EXPECT_FALSE(controls->anim->enabled());  // switched off at its end
        controls->HideUI();                       // nothing to hide any more: stays off
        EXPECT_FALSE(controls->anim->enabled());
    }
}

TEST_F(LevelUITest, NoSchemeChosenShowsNoOverlay) {
    ControlManager::ControlSystem = 0;
    LevelUI::ShowControls();
    Run(1.0);
    EXPECT_EQ(State(ControlUI::Instance->anim), "hidden");
    EXPECT_FLOAT_EQ(Alpha(ControlUI::Instance), 0);
}

TEST_F(LevelUITest, AbilityHintShowsBothHalves) {
    ControlUI::Instance->ShowAbil();
    Run(1.0);
    EXPECT_EQ(State(ControlUI::Instance->anim), "abil");
    EXPECT_TRUE(ControlUI::Instance->gameObject().FindChild("both")->activeSelf());
    EXPECT_TRUE(ControlUI::Instance->gameObject().FindChild("hintLeft")->activeSelf());
}

TEST_F(LevelUITest, BannerShowsModeAndDifficultyThenHides) {
    // The banner takes its contents from these values when ShowGameInfo runs, so they are set
    // beforehand.
    GameInfo::type = 1;
    GameInfo::difficult = 2;
    GameInfo::lvlNo = 7;
    auto* banner = GameInfoStart::Instance;
    ASSERT_NE(banner, nullptr);
    banner->ShowGameInfo();
    Run(1.0);
    EXPECT_EQ(State(banner->anim), "show");
    // The second layer carries the difficulty on its own, its state named by the number, while the
    // first layer shows and hides the banner.
    EXPECT_EQ(State(banner->anim, 1), "2");
    EXPECT_FLOAT_EQ(Alpha(banner), 1);
    ASSERT_NE(banner->game_type, nullptr);
    EXPECT_EQ(banner->game_type->sprite, GameInfo::GetSprGameType(1));
    // Only the level number is checked, not the wording around it.
    EXPECT_NE(banner->title->text().find("7"), std::string::npos);
    Run(4.5);  // five seconds after the start
    EXPECT_EQ(State(banner->anim), "hide");
    EXPECT_FLOAT_EQ(Alpha(banner), 0);
}

// A player with few stars may not know the pause button yet: it beckons as it comes in.
TEST_F(LevelUITest, ThePauseButtonBeckonsWhileThePlayerHoldsNineStarsOrFewer) {
    // Nine stars is the last count that beckons and ten the first that does not. Text that is no
    // number counts as few stars.
    const struct {
        const char* stars;
        const char* state;
    } cases[] = {{"0", "showLong"}, {"9", "showLong"}, {"10", "show"}, {"junk", "showLong"}};
    game::core::Saving::PrepareData();
    for (const auto& c : cases) {
        game::core::Saving::setData(game::core::Saving::Player::player, "stars", c.stars);
        LevelUI::ShowRunInterface();
        // Read before any frame has run: the state must be chosen at the call itself.
        EXPECT_EQ(State(canvas->pause), c.state) << c.stars << " stars";
        Run(2);
        EXPECT_FLOAT_EQ(Alpha(canvas->pause), 1) << c.stars << " stars";
        // Hiding between cases makes each one bring the button in anew.
        LevelUI::HideRunInterface();
        Run(0.5);
        EXPECT_EQ(State(canvas->pause), "hide") << c.stars << " stars";
    }
}

TEST_F(LevelUITest, PauseButtonCallsThePauseHook) {
    int pauses = 0;
    // The hook refers to a local variable, so it has to be cleared before the test returns.
    ControlManager::onPause = [&pauses] { ++pauses; };
    LevelUI::ShowRunInterface();
    Run(0.5);
    EXPECT_FLOAT_EQ(Alpha(canvas->pause), 1);
    auto* button = canvas->gameObject().FindChild("pauseButton")->GetComponent<ui::Button>();
    ASSERT_NE(button, nullptr);
    button->OnPointerDown({});
    button->OnPointerUp({});
    button->OnPointerClick({});
    EXPECT_EQ(pauses, 1);
    ControlManager::onPause = nullptr;
    button->OnPointerClick({});  // no hook: nothing happens
    LevelUI::HideRunInterface();
    Run(0.5);
    EXPECT_FLOAT_EQ(Alpha(canvas->pause), 0);
}

TEST_F(LevelUITest, OneCanvasPerLevelScene) {
    EXPECT_EQ(LevelUI::Canvas(), canvas);
    EXPECT_EQ(canvas->GetComponent<ui::Canvas>() != nullptr, true);
    core::SceneManager::Register("next", {});
    // The fixture's canvas pointer is dead once this scene change has taken effect and must not be
    // used below.
    core::SceneManager::LoadScene("next");
    RunFrames(2);
    EXPECT_EQ(LevelCanvas::Instance, nullptr);  // it went with its scene
    EXPECT_EQ(LivesUI::Instance, nullptr);
    // Canvas() builds a new canvas when none is left, and the lives indicator comes with it.
    LevelCanvas* again = LevelUI::Canvas();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(LivesUI::Instance, nullptr);
}

}  // namespace

namespace {

// ---- screen shapes -------------------------------------------------------------------------

// At every shape a player meets, the bar stays clear of the gift counter and the pause button
// and inside the screen; a portrait phone gets it on a row of its own, below the lives.
TEST_F(LevelUITest, TheBarFitsBetweenTheCountersOnEveryScreenShape) {
    struct Case {
        const char* name;
        glm::vec2 screen;
        bool ownRow;
    };
    const Case cases[] = {{"16:9", {1280, 720}, false},
                          {"4:3", {1024, 768}, false},
                          {"19.5:9", {1560, 720}, false},
                          {"9:16", {720, 1280}, true},
                          {"3:4", {768, 1024}, true}};
    auto* bar = canvas->gameObject().FindChild("progress")->GetComponent<ui::RectTransform>();
    const auto* scaler = canvas->GetComponent<ui::CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layout is recomputed for the given size, so the bar may be read only after this
        // call.
        canvas->FitToScreen(c.screen);
        // Bar sizes are in canvas units, so the screen's pixels are divided by the scale before
        // the two are compared.
        const float width = c.screen.x / scaler->ScaleFactor(c.screen);
        // Takes the bar as centred: on a canvas 1280 units wide, a bar of 800 would start at 640 -
        // 400 = 240, clear of the 218 required below.
        const float left = width / 2 - bar->sizeDelta.x / 2;
        EXPECT_GE(left, 26.0f) << "inside the screen";
        EXPECT_GE(bar->sizeDelta.x, 300.0f) << "still a bar";
        // The position is negative below the top edge, so the sign is turned to get a distance
        // downwards.
        const float top = -bar->anchoredPosition.y;
        if (c.ownRow) {
            EXPECT_GT(top, 94 + 52.0f) << "below the lives";
        } else {
            EXPECT_GE(left, 202 + 16.0f) << "clear of the gift counter";
            EXPECT_LT(top, 60.0f) << "on the top row";
        }
    }
}

}  // namespace
