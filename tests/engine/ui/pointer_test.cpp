// Pointer routing: the topmost element takes the press; drags go to scroll views and sliders.
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using input::TouchPhase;
using ui_test::UiTest;

namespace {

// Sends touches at laid-out elements and checks who reacts: buttons through a list of clicked
// names, scroll views through the content's position, sliders through their change events. Most
// tests build a canvas, call Layout and then feed the EventSystem directly with Tap, Drag or
// single touches. Layout has to come first, since hits are decided by the rectangles on screen.
// The default screen is 1280 x 720, so an element at (0, 0) is centred on (640, 360). The last
// test instead injects touches into Input and lets whole frames deliver them.
class PointerTest : public UiTest {
  protected:
    // The Image is what a pointer can hit; the Button turns the hit into a click. The handler
    // keeps a reference to clicks, so the vector must outlive every tap, while the name is copied
    // into it.
    ui::Button* MakeButton(const std::string& name, core::Transform* parent, glm::vec2 pos,
                           std::vector<std::string>& clicks) {
        auto* o = Element(name, parent, pos, {200, 100});
        o->AddComponent<ui::Image>();
        auto* b = o->AddComponent<ui::Button>();
        b->onClick.Add([&clicks, name] { clicks.push_back(name); });
        return b;
    }
    // Presses, moves in equal steps and releases, all without running a frame. The last move
    // already reaches the end point, so the release adds no distance.
    static void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        ui::EventSystem::Process({{0, from, {0, 0}, TouchPhase::Began}});
        for (int i = 1; i <= steps; ++i)
            ui::EventSystem::Process(
                {{0, from + (to - from) * (float(i) / steps), {0, 0}, TouchPhase::Moved}});
        ui::EventSystem::Process({{0, to, {0, 0}, TouchPhase::Ended}});
    }
};

TEST_F(PointerTest, ClickReachesOnlyTheTopmostElement) {
    std::vector<std::string> clicks;
    auto* low = CanvasRoot("low", 0);
    auto* high = CanvasRoot("high", 5);
    // Spans x from 540 to 740, while "over" spans 590 to 790. At 640 both are hit and the later
    // one wins; at 560 only "under" is left of the two, and it beats "lowCanvas" because its
    // canvas sorts at 5 against 0.
    MakeButton("under", &high->transform(), {0, 0}, clicks);
    MakeButton("over", &high->transform(), {50, 0}, clicks);  // drawn later: on top
    MakeButton("lowCanvas", &low->transform(), {0, 0},
               clicks);  // lower canvas, though created first
    Layout();
    Tap({640, 360});  // inside all three
    Tap({560, 360});  // only "under" and "lowCanvas" here
    Tap({100, 100});  // nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));
}

TEST_F(PointerTest, APanelOverAButtonSwallowsTheClick) {
    std::vector<std::string> clicks;
    auto* root = CanvasRoot("canvas");
    MakeButton("button", &root->transform(), {0, 0}, clicks);
    auto* blocker = Element("popup", &root->transform(), {0, 0}, {400, 400});
    // An Image without any handler is enough to take the press, so the button below hears nothing.
    auto* image = blocker->AddComponent<ui::Image>();
    Layout();
    Tap({640, 360});
    EXPECT_TRUE(clicks.empty());
    image->raycastTarget = false;  // a decoration lets it through
    Layout();
    Tap({640, 360});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PointerTest, NoClickWhenOffDisabledOrReleasedElsewhere) {
    std::vector<std::string> clicks;
    auto* root = CanvasRoot("canvas");
    auto* button = MakeButton("button", &root->transform(), {0, 0}, clicks);
    Layout();
    ui::EventSystem::Process({{0, {640, 360}, {0, 0}, TouchPhase::Began}});
    // The button ends at x = 740 and y = 410, so this release is outside it and the press must not
    // count as a click.
    ui::EventSystem::Process({{0, {1000, 700}, {0, 0}, TouchPhase::Ended}});
    ui::EventSystem::enabled = false;
    Tap({640, 360});
    // Switched back on before the next check; left off, it would hide whether the button's own
    // setting blocks the tap.
    ui::EventSystem::enabled = true;
    button->SetInteractable(false);
    Tap({640, 360});
    root->AddComponent<ui::CanvasGroup>()->interactable = false;
    // The button itself is usable again, so only the CanvasGroup on the root can stop the next
    // tap.
    button->SetInteractable(true);
    Tap({640, 360});
    EXPECT_TRUE(clicks.empty());
    root->GetComponent<ui::CanvasGroup>()->interactable = true;
    // With every switch back on, the same tap clicks. This shows that the silence before came from
    // the switches and not from a tap that missed.
    Tap({640, 360});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PointerTest, MaskClipsDrawingAndPointers) {
    std::vector<std::string> clicks;
    auto* root = CanvasRoot("canvas");
    auto* view = Element("view", &root->transform(), {0, 0}, {200, 100});
    view->AddComponent<ui::RectMask>();
    // The button covers y from 460 to 560 and the view ends at 410. The tap at 510 hits the middle
    // of the button's rectangle, so only the mask can turn it away.
    MakeButton("inside", &view->transform(), {0, 150}, clicks);  // above the view: clipped away
    Layout();
    Tap({640, 510});
    EXPECT_TRUE(clicks.empty());
    const auto& cmds = ui::UISystem::Get().drawList().batches();
    // The view has no Image, so the one batch is the button's. It is still listed, carrying the
    // view's rectangle as its clip.
    ASSERT_EQ(cmds.size(), 1u);
    ASSERT_TRUE(cmds[0].clip.has_value());
    EXPECT_EQ(*cmds[0].clip, (ui::Rect{540, 310, 200, 100}));
}

TEST_F(PointerTest, ScrollViewDragsClampsAndCancelsTheButtonPress) {
    std::vector<std::string> clicks;
    auto* root = CanvasRoot("canvas");
    auto* view = Element("view", &root->transform(), {0, 0}, {200, 200});
    view->AddComponent<ui::Image>();
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    auto* content = Element("content", &view->transform(), {0, 0}, {200, 600});
    auto* crt = content->GetComponent<ui::RectTransform>();
    crt->anchorMin = crt->anchorMax = crt->pivot = {0.5f, 1};  // top-aligned list
    scroll->content = crt;
    MakeButton("item", &content->transform(), {0, 250}, clicks);
    Layout();
    // At a canvas scale of 1 the content moves as far as the pointer. Once the press has become a
    // drag, releasing it no longer clicks the item.
    Drag({640, 360}, {640, 420});  // starts on the item, pulls the list up by 60
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(crt->anchoredPosition.y, 60, 1e-3f);
    // The pointer leaves the view, yet the drag goes on. Content of 600 in a view of 200 can move
    // 400 at most, so 60 + 700 is held at 400.
    Drag({640, 300}, {640, 1000}, 10);  // far past the end: stops with the bottom at the view's
    EXPECT_NEAR(crt->anchoredPosition.y, 400, 1e-3f);
    Drag({640, 300}, {640, -1000}, 10);
    EXPECT_NEAR(crt->anchoredPosition.y, 0, 1e-3f);
}

TEST_F(PointerTest, ScrollGlidesOnAfterReleaseAndSlowsDown) {
    auto* root = CanvasRoot("canvas");
    auto* view = Element("view", &root->transform(), {0, 0}, {200, 200});
    view->AddComponent<ui::Image>();
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    // Leaves 3800 of travel, so the glide has room to run on after a drag of 40.
    auto* content = Element("content", &view->transform(), {0, 0}, {200, 4000});
    auto* crt = content->GetComponent<ui::RectTransform>();
    crt->anchorMin = crt->anchorMax = crt->pivot = {0.5f, 1};
    scroll->content = crt;
    RunFrames(1);
    // Drag runs outside a frame, so the time step that turns pointer movement into a speed is set
    // by hand.
    core::Time::unscaledDeltaTime = 1 / 60.0f;
    Drag({640, 300}, {640, 340}, 4);
    const float released = crt->anchoredPosition.y;
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 0);
    RunFrames(30);
    EXPECT_GT(crt->anchoredPosition.y, released + 10);
    EXPECT_LT(scroll->velocity().y, speed);
    // Ten seconds at 60 frames a second. The speed has to end at exactly zero, not just become
    // very small.
    RunFrames(600);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0));
}

TEST_F(PointerTest, SliderFollowsPressAndDrag) {
    auto* root = CanvasRoot("canvas");
    auto* o = Element("slider", &root->transform(), {0, 0}, {400, 40});
    o->AddComponent<ui::Image>();
    auto* fill = Element("fill", &o->transform(), {0, 0}, {0, 0});
    auto* slider = o->AddComponent<ui::Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->fillRect = fill->GetComponent<ui::RectTransform>();
    std::vector<float> seen;
    slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
    Layout();
    // The slider spans 440 to 840, so 540 is 100 / 400 = 0.25 along. That makes 2.5 on the range 0
    // to 10, rounded to 3 because of wholeNumbers.
    ui::EventSystem::Process({{0, {540, 360}, {0, 0}, TouchPhase::Began}});  // a quarter along
    ui::EventSystem::Process({{0, {900, 360}, {0, 0}, TouchPhase::Moved}});  // past the end
    ui::EventSystem::Process({{0, {900, 360}, {0, 0}, TouchPhase::Ended}});
    // The move to 900 is held at the maximum of 10. The release at the same point changes nothing
    // and so sends no third event.
    EXPECT_EQ(seen, (std::vector<float>{3, 10}));
    EXPECT_EQ(slider->fillRect->anchorMax.x, 1.0f);
}

}  // namespace

// Without a display a frame lays out only when a touch or key can follow it, so a tap still hits
// what the frame before it showed; a rectangle, scale or hit test asked for after a frame that
// laid nothing out is current.
TEST_F(PointerTest, WithoutADisplayTheLayoutWaitsForInputOrAQuestion) {
    platform::Screen::hasDisplay = false;
    platform::Screen::width = 1280;
    platform::Screen::height = 720;
    ui::UISystem::LayOutEveryFrame(false);
    std::vector<std::string> clicks;
    auto* root = CanvasRoot("canvas");
    // Half the screen size, so the scale is 2 and the 200 x 100 button covers 400 x 200 pixels.
    root->AddComponent<ui::CanvasScaler>()->referenceResolution = {640, 360};
    ui::Button* button = MakeButton("button", &root->transform(), {0, 0}, clicks);
    auto* rt = button->GetComponent<ui::RectTransform>();
    // No touch is waiting, so this frame lays nothing out and the questions below must bring the
    // layout up to date themselves.
    RunFrames(1);

    rt->anchoredPosition = {100, 0};
    EXPECT_FLOAT_EQ(rt->scaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(rt->rect().x, 640.0f);  // 640 + 100 * 2 - 400 / 2
    rt->anchoredPosition = {-150, 0};
    RunFrames(1);
    // The new centre: 640 - 150 * 2 = 340. The button used to cover 640 to 1040, so a hit test on
    // the old layout would miss it here.
    const glm::vec2 left{340, 360};
    EXPECT_EQ(ui::UISystem::Get().Raycast(left), button->GetComponent<ui::Image>());

    // A tap on its way: the frame lays out, and the tap lands on what it showed even though
    // the button moved away before the tap's frame.
    input::Input::InjectTouch(0, TouchPhase::Began, left);
    input::Input::InjectTouch(0, TouchPhase::Ended, left);
    RunFrames(1);
    // Moves the centre to 1240, far from the tap at 340. A layout done afresh before the tap is
    // handled would lose the click.
    rt->anchoredPosition = {300, 0};
    RunFrames(2);
    EXPECT_EQ(clicks, (std::vector<std::string>{"button"}));
}
