// A screen's places for a phone held upright: read from its file, applied only on a screen
// taller than wide, and kept when the camera switches the canvases between width and height.
#include "game/flow/tall_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_layout.h"
#include "game/core/saving.h"
#include "game/flow/ui_manager.h"
#include "tests/support/engine_test.h"

using namespace engine;
using game::flow::UIManager;

namespace {

class TallScreenTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::core::Saving::PrepareData();
        UIManager::CreateRoot();  // registers the screen files' "tall" key
    }
    void TearDown() override {
        platform::Screen::width = 1280;
        platform::Screen::height = 720;
        EngineTest::TearDown();
    }
};

constexpr const char* kDialog = R"({"name": "dialog", "rect": {"stretch": true},
    "scaler": {"reference": [1280, 720], "match": 0.5}, "children": [
  {"name": "card", "rect": {"size": [1000, 500]}, "tall": {"size": [600, 900]}, "children": [
    {"name": "row", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pos": [40, 0]},
     "tall": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "pos": [0, -60]}},
    {"name": "fill", "rect": {"stretch": true}, "tall": {"offsetMin": [10, 20]}}
  ]}
]})";

// Guards against an upright place that leaks onto a wide screen, a canvas cut at the bottom of
// a screen less tall than a phone, and the camera's switch undoing the fit.
TEST_F(TallScreenTest, AnUprightScreenTakesTheUprightPlacesAndKeepsThem) {
    struct Case {
        const char* name;
        int width, height;
        bool upright;
        float match;
    };
    const Case cases[] = {{"16:9", 1280, 720, false, 0.5f},
                          {"9:16", 720, 1280, true, 0.0f},
                          {"9:19.5", 720, 1560, true, 0.0f},
                          {"3:4", 768, 1024, true, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Screen::width = c.width;
        platform::Screen::height = c.height;
        core::GameObject* dialog = ui::ScreenLayout::Parse(kDialog, "dialog.json").root;
        ASSERT_NE(dialog, nullptr);
        game::flow::FitDialogToTallScreen(*dialog, 30);
        auto* card = dialog->FindChild("card")->GetComponent<ui::RectTransform>();
        auto* row = dialog->FindChild("row")->GetComponent<ui::RectTransform>();
        auto* fill = dialog->FindChild("fill")->GetComponent<ui::RectTransform>();
        auto* scaler = dialog->GetComponent<ui::CanvasScaler>();
        EXPECT_EQ(card->sizeDelta, c.upright ? glm::vec2(600, 900) : glm::vec2(1000, 500));
        EXPECT_EQ(row->anchorMin, c.upright ? glm::vec2(0.5f, 1) : glm::vec2(0, 0.5f));
        EXPECT_EQ(row->anchoredPosition, c.upright ? glm::vec2(0, -60) : glm::vec2(40, 0));
        EXPECT_EQ(row->sizeDelta, glm::vec2(100, 100)) << "what the upright place leaves out";
        EXPECT_EQ(fill->offsetMin(), c.upright ? glm::vec2(10, 20) : glm::vec2(0));
        EXPECT_EQ(fill->offsetMax(), glm::vec2(0));
        EXPECT_EQ(scaler->referenceResolution,
                  c.upright ? glm::vec2(660, 660 * 16.0f / 9) : glm::vec2(1280, 720));
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
        // The whole card on the screen: the canvas is at least as wide as the card and its
        // margins, and at least as tall as a phone's shape of that width.
        const glm::vec2 screen(c.width, c.height);
        const glm::vec2 canvas = screen / scaler->ScaleFactor(screen);
        if (c.upright) {
            EXPECT_GE(canvas.x, 659.9f);
            EXPECT_GE(canvas.y, 660 * 16.0f / 9 - 0.1f);
        }
        core::GameObject::DestroyImmediate(dialog);
    }
}

TEST_F(TallScreenTest, TheCameraSwitchLeavesAFittedPanelAsFitted) {
    platform::Screen::width = 720;
    platform::Screen::height = 1280;
    UIManager::BuildAllScreens();
    auto* first = UIManager::uiScale.front().get();
    auto* second = UIManager::uiScale.back().get();
    ASSERT_NE(first, second);
    game::flow::FitToTallScreen(first->gameObject(), 720);
    for (bool tablet : {false, true}) {
        UIManager::SetScreen(tablet);
        EXPECT_EQ(first->matchWidthOrHeight, 0.0f);
        EXPECT_EQ(second->matchWidthOrHeight, tablet ? 0.0f : 1.0f);
    }
}

// A malformed upright place fails the screen's file as any malformed field does: the log names
// the file and the field, and nothing of the screen is built.
TEST_F(TallScreenTest, AMalformedUprightPlaceIsNamedAndBuildsNothing) {
    const struct {
        const char* tall;
        const char* says;
    } cases[] = {
        {R"("wide")", "box.json: tall: expected an object"},
        {R"({"pos": [1]})", "box.json: tall: pos: expected [x, y]"},
        {R"({"pos": ["a", 2]})", "box.json: tall: pos: expected [x, y]"},
        {R"({"scale": [1, 1]})", "box.json: tall: scale: unknown field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tall);
        core::LogCapture log;
        const auto r = ui::ScreenLayout::Parse(
            std::string(R"({"name": "box", "tall": )") + c.tall + "}", "box.json");
        EXPECT_EQ(r.root, nullptr);
        EXPECT_EQ(r.error, c.says);
        EXPECT_TRUE(log.Contains(c.says));
    }
}

}  // namespace
