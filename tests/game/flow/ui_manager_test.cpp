// The screen registry: ids to panels, show and hide with the timed switch-off, scalers.
#include "game/flow/ui_manager.h"
#include "content/ui/ui_content.h"
#include "engine/anim/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "game/flow/safe_area.h"
#include "game/flow/ui_animation.h"
#include "tests/support/engine_test.h"

using namespace engine;
using game::flow::SafeArea;
using game::flow::UIAnimation;
using game::flow::UIManager;

namespace {

// A root with two panels: "masked" (a text, a scroll view, a mask and a pulsing child
// animator) and "plain" (a text only, no mask).
class UIManagerTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        anim::Animator::Install();
        core::ConstructionScope scope;
        auto* root = core::GameObject::Create("UI");
        root->AddComponent<ui::Canvas>();
        masked = Panel("masked", root, true);
        plain = Panel("plain", root, false);
        root->AddComponent<UIManager>();
    }
    UIAnimation* Panel(const std::string& name, core::GameObject* root, bool withMask) {
        auto* p = core::GameObject::Create(name, &root->transform());
        p->AddComponent<ui::RectTransform>()->Stretch();
        p->AddComponent<ui::CanvasScaler>();
        p->AddComponent<ui::CanvasGroup>();
        p->AddComponent<anim::Animator>()->SetController(content::ui::PanelController());
        auto* label = core::GameObject::Create("label", &p->transform());
        label->AddComponent<ui::Text>();
        if (withMask) {
            auto* view = core::GameObject::Create("view", &p->transform());
            view->AddComponent<ui::RectMask>();
            view->AddComponent<ui::ScrollRect>();
            view->AddComponent<anim::Animator>()->SetController(content::ui::PanelController());
        }
        return p->AddComponent<UIAnimation>();
    }
    static void Run(double seconds) { RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
    static bool AllOn(const UIAnimation& a) {
        bool on = true;
        for (auto& t : a.childTexts) on = on && t->enabled();
        for (auto& s : a.childScrolls) on = on && s->enabled();
        for (auto& m : a.masks) on = on && m->enabled();
        return on;
    }
    static bool AllOff(const UIAnimation& a) {
        bool off = true;
        for (auto& t : a.childTexts) off = off && !t->enabled();
        for (auto& s : a.childScrolls) off = off && !s->enabled();
        for (auto& m : a.masks) off = off && !m->enabled();
        for (auto& c : a.childAnims) off = off && !c->enabled();
        return off;
    }
    UIAnimation* masked = nullptr;
    UIAnimation* plain = nullptr;
};

TEST_F(UIManagerTest, RegistryFollowsThePanelOrder) {
    ASSERT_EQ(UIManager::uiAnim.size(), 2u);
    EXPECT_EQ(UIManager::uiAnim[0].get(), masked);
    EXPECT_EQ(UIManager::uiAnim[1].get(), plain);
    EXPECT_EQ(UIManager::uiScale[1].get(), plain->GetComponent<ui::CanvasScaler>());
    EXPECT_EQ(masked->childAnims.size(), 2u);
    EXPECT_EQ(masked->rectMask.get(), masked->masks[0].get());
    EXPECT_FALSE(plain->rectMask);
}

TEST_F(UIManagerTest, HideThenShowWithinTheSwitchOffKeepsThePanelShown) {
    UIManager::ShowUI(static_cast<UIManager::id>(0));
    Run(3);
    UIManager::HideUI(static_cast<UIManager::id>(0));
    Run(1);
    UIManager::ShowUI(static_cast<UIManager::id>(0));
    Run(2);  // 3 s after the hide: its switch-off would have run by now
    EXPECT_TRUE(AllOn(*masked));
    EXPECT_TRUE(masked->anim->enabled());
    Run(0.6);
    EXPECT_TRUE(AllOn(*masked));
    EXPECT_FALSE(masked->anim->enabled());
}

TEST_F(UIManagerTest, ShowingTwiceRestartsShowAndOnlyTheOwnAnimatorStops) {
    UIManager::ShowUI(static_cast<UIManager::id>(0));
    Run(1);
    UIManager::ShowUI(static_cast<UIManager::id>(0));
    RunFrames(1);
    EXPECT_EQ(masked->anim->GetCurrentState().name, "show");
    EXPECT_LT(masked->anim->GetCurrentState().normalizedTime, 0.2f);
    Run(2);  // 3 s after the first show: still playing, the first switch-off was cancelled
    EXPECT_TRUE(masked->anim->enabled());
    Run(0.6);
    EXPECT_FALSE(masked->anim->enabled());
    EXPECT_TRUE(masked->childAnims[1]->enabled()) << "a child's animation must go on";
    EXPECT_TRUE(AllOn(*masked));
}

TEST_F(UIManagerTest, HiddenPanelsSwitchEverythingOff) {
    for (UIAnimation* panel : {masked, plain}) {  // the plain one has no mask at all
        SCOPED_TRACE(panel->name());
        const auto id = static_cast<UIManager::id>(panel == masked ? 0 : 1);
        UIManager::ShowUI(id);
        Run(0.5);
        UIManager::HideUI(id);
        Run(1);
        EXPECT_TRUE(AllOn(*panel)) << "the hide leaves texts as they are until the switch-off";
        Run(1.6);
        EXPECT_TRUE(AllOff(*panel));
        EXPECT_EQ(panel->GetComponent<ui::CanvasGroup>()->alpha, 0.0f);
    }
}

// A level's start hides the loading screens whether or not they show: one out of sight must
// not flash in to fade out again.
TEST_F(UIManagerTest, HidingAPanelOutOfSightLeavesItOutOfSight) {
    struct Case {
        const char* name;
        double shownFor;  // < 0: never shown
    };
    const Case cases[] = {{"never shown", -1}, {"shown and hidden", 0.5}};
    plain->GetComponent<ui::CanvasGroup>()->alpha = 0;  // as the game's panels start
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto id = static_cast<UIManager::id>(1);
        if (c.shownFor >= 0) {
            UIManager::ShowUI(id);
            Run(c.shownFor);
            UIManager::HideUI(id);
            Run(3);
        }
        auto* group = plain->GetComponent<ui::CanvasGroup>();
        ASSERT_EQ(group->alpha, 0.0f);
        UIManager::HideUI(id);
        for (int frame = 0; frame < 30; ++frame) {
            RunFrames(1);
            ASSERT_EQ(group->alpha, 0.0f) << "frame " << frame;
        }
    }
    // A show and a hide in the same frame still end hidden.
    UIManager::ShowUI(static_cast<UIManager::id>(1));
    UIManager::HideUI(static_cast<UIManager::id>(1));
    Run(3);
    EXPECT_EQ(plain->GetComponent<ui::CanvasGroup>()->alpha, 0.0f);
}

TEST_F(UIManagerTest, DirectionalStatesPlay) {
    const std::pair<void (UIAnimation::*)(), const char*> ops[] = {
        {&UIAnimation::ShowUI_left, "show_l"},
        {&UIAnimation::ShowUI_right, "show_r"},
        {&UIAnimation::HideUI_left, "hide_l"},
        {&UIAnimation::HideUI_right, "hide_r"}};
    UIAnimation* panel = plain;
    for (const auto& [op, state] : ops) {
        (panel->*op)();
        RunFrames(1);
        EXPECT_EQ(panel->anim->GetCurrentState().name, state);
    }
}

TEST_F(UIManagerTest, SetScreenSwitchesEveryScaler) {
    UIManager::SetScreen(true);
    for (auto& s : UIManager::uiScale) EXPECT_EQ(s->matchWidthOrHeight, 0.0f);
    UIManager::SetScreen(false);
    for (auto& s : UIManager::uiScale) EXPECT_EQ(s->matchWidthOrHeight, 1.0f);
}

TEST_F(UIManagerTest, AnIdOutsideTheRegistryIsLoggedNotFollowed) {
    core::LogCapture log;
    UIManager::ShowUI(UIManager::ProgressBar);  // only two panels here
    UIManager::HideUI(static_cast<UIManager::id>(-1));
    EXPECT_EQ(log.Count("UIManager: no screen with id"), 2u);
}

TEST_F(UIManagerTest, SafeAreaBecomesTheAnchors) {
    auto* o = core::GameObject::Create("safe");
    auto* rt = o->AddComponent<ui::RectTransform>();
    auto* safe = o->AddComponent<SafeArea>();
    RunFrames(1);  // starts: the whole screen
    EXPECT_EQ(rt->anchorMin, glm::vec2(0, 0));
    EXPECT_EQ(rt->anchorMax, glm::vec2(1, 1));
    safe->ApplySafeArea({64, 36, 1152, 648});
    EXPECT_EQ(rt->anchorMin, glm::vec2(0.05f, 0.05f));
    EXPECT_EQ(rt->anchorMax, glm::vec2(0.95f, 0.95f));
    EXPECT_EQ(safe->LastSafeArea.width, 1152);
}

class UIRootTest : public testing_support::EngineTest {};

// The names of the root's panels in their order below it.
std::string PanelOrder(const core::GameObject& root) {
    std::string out;
    for (int i = 0; i < root.transform().childCount(); ++i)
        out += (i ? " " : "") + root.transform().GetChild(i)->gameObject().name();
    return out;
}

TEST_F(UIRootTest, EveryScreenIdHasItsPanelInOrder) {
    static_assert(UIManager::menuTravel_13 - UIManager::menuTravel_0 == 13);
    static_assert(UIManager::menuTravel_0 == UIManager::menuTravel + 1);
    static_assert(UIManager::kScreenCount == 69);
    core::GameObject* root = UIManager::CreateRoot();
    UIManager::BuildAllScreens();
    RunFrames(1);
    ASSERT_EQ(UIManager::uiAnim.size(), static_cast<size_t>(UIManager::kScreenCount));
    ASSERT_EQ(root->transform().childCount(), UIManager::kScreenCount);
    for (int i = 0; i < UIManager::kScreenCount; ++i) {
        const auto id = static_cast<UIManager::id>(i);
        EXPECT_EQ(UIManager::uiAnim[i]->name(), UIManager::Name(id));
        EXPECT_EQ(&root->transform().GetChild(i)->gameObject(),
                  &UIManager::uiAnim[i]->gameObject());
        EXPECT_TRUE(UIManager::uiScale[i]);
    }
    // The root outlives scene loads.
    core::SceneManager::Register("next", {});
    core::SceneManager::LoadScene("next");
    EXPECT_TRUE(UIManager::uiAnim[UIManager::menuShop]);
}

// A run builds the screens it uses as it first asks for them: each takes its id's place among
// those built (so they draw in id order whatever the order they came in), follows the layout
// chosen before it was built, and asking whether one shows, or hiding it, builds nothing.
TEST_F(UIRootTest, ScreensAreBuiltWhenFirstAskedForInTheirPlaces) {
    core::GameObject* root = UIManager::CreateRoot();
    RunFrames(1);
    EXPECT_EQ(root->transform().childCount(), 0);
    UIManager::SetScreen(true);
    UIManager::ShowUI(UIManager::inGamePause);
    UIAnimation* shop = UIManager::Screen(UIManager::menuShop);
    ASSERT_TRUE(shop);
    EXPECT_EQ(UIManager::Screen(UIManager::menuShop), shop);  // built once
    UIManager::Screen(UIManager::loadScreen);
    UIManager::Screen(UIManager::ProgressBar);
    UIManager::HideUI(UIManager::menu);
    EXPECT_EQ(UIManager::Built(UIManager::menuInfo), nullptr);
    EXPECT_EQ(PanelOrder(*root), "loadScreen inGamePause menuShop ProgressBar");
    EXPECT_EQ(UIManager::uiScale[UIManager::menuShop]->matchWidthOrHeight, 0.0f);
    RunFrames(1);
    EXPECT_TRUE(UIManager::Built(UIManager::inGamePause)->IsShown());
    EXPECT_FALSE(shop->IsShown());
    EXPECT_EQ(UIManager::Screen(static_cast<UIManager::id>(UIManager::kScreenCount)), nullptr);
}

}  // namespace
