// Rect layout: anchors, pivots and offsets against the parent, scaled by the canvas scaler.
#include "engine/ui/canvas.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using ui::Rect;
using ui_test::UiTest;

namespace {

// Checks the screen rectangles that a layout pass computes for RectTransforms, with the origin at
// the bottom left and y pointing up. The table test sets up a scaled canvas and one box per case,
// lays it out for a given screen size and compares the result. The other tests cover a stretched
// child inside a panel and the round trip of offsets through a lone RectTransform. Anchors, pivot
// and scaler settings are written before Layout runs, because the rectangles come from that pass.
class LayoutTest : public UiTest {};

// pos and size are in canvas units, expected is in screen pixels. Size is added to the span
// between the anchors: the stretched case has 1920 - 40 * 1.5 = 1860 pixels of width, centred by
// its pivot, so x is 30.
struct Case {
    const char* what;
    glm::vec2 screen;
    // 0 scales by the width ratio, 1 by the height ratio, and values between mix the two.
    float match;
    glm::vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect expected;
};

// Reference 1280x720. At 1920x1080 both factors are 1.5; at 2560x720 the width says 2, the
// height 1, and match 0.5 mixes them logarithmically to sqrt(2).
const Case kCases[] = {
    {"centred, reference size",
     {1280, 720},
     0,
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {200, 100},
     {540, 310, 200, 100}},
    {"centred, scaled 1.5",
     {1920, 1080},
     0,
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {200, 100},
     {810, 465, 300, 150}},
    {"top-right corner, pivot at its corner",
     {1920, 1080},
     1,
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -20},
     {100, 50},
     {1920 - 15 - 150, 1080 - 30 - 75, 150, 75}},
    {"stretched across the bottom with insets",
     {1920, 1080},
     0,
     {0, 0},
     {1, 0},
     {.5f, 0},
     {0, 10},
     {-40, 60},
     {30, 15, 1860, 90}},
    {"match by width on a wide screen",
     {2560, 720},
     0,
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 10},
     {100, 100},
     {20, 20, 200, 200}},
    {"match by height on a wide screen",
     {2560, 720},
     1,
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 10},
     {100, 100},
     {10, 10, 100, 100}},
    {"half and half on a wide screen",
     {2560, 720},
     0.5f,
     {0, 0},
     {0, 0},
     {0, 0},
     {0, 0},
     {100, 100},
     {0, 0, 141.42136f, 141.42136f}},
};

TEST_F(LayoutTest, AnchorsPivotAndScalerPlaceTheRect) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's canvas, so each case lays out one canvas only.
        core::Engine::Reset();
        auto* root = CanvasRoot("canvas");
        auto* scaler = root->AddComponent<ui::CanvasScaler>();
        scaler->referenceResolution = {1280, 720};
        scaler->matchWidthOrHeight = c.match;
        auto* rt =
            Element("box", &root->transform(), c.pos, c.size)->GetComponent<ui::RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        Layout(c.screen);
        EXPECT_NEAR(rt->rect().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(rt->rect().y, c.expected.y, 1e-3f);
        EXPECT_NEAR(rt->rect().width, c.expected.width, 1e-3f);
        EXPECT_NEAR(rt->rect().height, c.expected.height, 1e-3f);
    }
}

TEST_F(LayoutTest, ChildrenFollowTheirParentAndItsScale) {
    auto* root = CanvasRoot("canvas");
    auto* panel = Element("panel", &root->transform(), {0, 0}, {400, 200});
    auto* child = Element("child", &panel->transform(), {0, 0}, {0, 0});
    auto* crt = child->GetComponent<ui::RectTransform>();
    crt->Stretch();
    // Insets of 10 on all sides. The panel covers 440 to 840 by 260 to 460, so the child starts at
    // (450, 270) and is 20 smaller each way.
    crt->SetOffsets({10, 10}, {-10, -10});
    Layout();
    EXPECT_EQ(crt->rect(), (Rect{450, 270, 380, 180}));
    // A pop animation scales the panel about its pivot; the child shrinks with it.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    Layout();
    // The centre pivot stays at (640, 360) while the size halves to 200 x 100, hence 640 - 100 and
    // 360 - 50.
    EXPECT_EQ(panel->GetComponent<ui::RectTransform>()->rect(), (Rect{540, 310, 200, 100}));
    EXPECT_EQ(crt->rect(), (Rect{550, 320, 180, 80}));
}

TEST_F(LayoutTest, OffsetsAndAnchoredPositionAreOneState) {
    ui::RectTransform rt;
    // Off centre and different on each axis, so a mix-up of the two would show. The size is 25 x
    // 37, which puts the pivot at -5 + 0.25 * 25 = 1.25 and 3 + 0.75 * 37 = 30.75. Floats hold
    // these values exactly, so the offsets can be compared without a tolerance.
    rt.pivot = {0.25f, 0.75f};
    rt.SetOffsets({-5, 3}, {20, 40});
    EXPECT_EQ(rt.offsetMin(), glm::vec2(-5, 3));
    EXPECT_EQ(rt.offsetMax(), glm::vec2(20, 40));
}

}  // namespace
