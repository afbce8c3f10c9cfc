// The pre-run screen and the hints' overlay at every screen shape a player holds: two canvases,
// each fitted the way the lobby fits them.
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/saving.h"
#include "game/flow/screen_child.h"
#include "game/flow/tall_screen.h"
#include "game/flow/ui_manager.h"
#include "game/lobby/lobby_art.h"
#include "game/lobby/screen_bindings.h"
#include "game/player/camera_manager.h"
#include "tests/support/engine_test.h"
#include "tests/support/screen_shapes.h"

using namespace engine;
using game::flow::UIManager;
using game::lobby::ScreenPanel;
using testing_support::Inside;
using testing_support::kShapes;
using testing_support::Overlap;
using testing_support::Shape;

namespace {

class PreRunShapes : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::core::Saving::PrepareData();
        game::lobby::RegisterLobbyArt();
    }
    void TearDown() override {
        platform::Screen::width = 1280;
        platform::Screen::height = 720;
        EngineTest::TearDown();
    }
};

// Guards against the buy-a-life hint laid over the pre-run screen's own controls or off the
// screen: held sideways it stands in the corner below the gifts counter, upright between the
// sledge and the lives card (two canvases, each fitted the way the lobby fits them).
TEST_F(PreRunShapes, TheLifeHintStandsClearOfThePreRunScreen) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        platform::Screen::width = shape.width;
        platform::Screen::height = shape.height;
        core::GameObject* root = UIManager::CreateRoot();
        const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
        UIManager::SetScreen(game::player::CameraManager::AspectFor(w / h).tablet);
        core::GameObject& preRun = *ScreenPanel(UIManager::inGameLobby);
        core::GameObject& help = *ScreenPanel(UIManager::menuHelp);
        for (core::GameObject* panel : {&preRun, &help}) {
            game::flow::FitToTallScreen(*panel);
            panel->GetComponent<ui::CanvasGroup>()->alpha = 1;
        }
        core::GameObject* window = game::flow::Child(help, "window11");
        ASSERT_NE(window, nullptr);
        window->SetActive(true);
        ui::UISystem::Get().Refresh({w, h});

        const platform::Rect hint = window->GetComponent<ui::RectTransform>()->rect();
        EXPECT_TRUE(Inside(hint, {0, 0, w, h}));
        for (const char* control : {"but_back", "giftsCounter", "card", "ribbon"}) {
            const auto* rt = game::flow::ChildComponent<ui::RectTransform>(preRun, control);
            ASSERT_NE(rt, nullptr);
            EXPECT_FALSE(Overlap(hint, rt->rect())) << "over " << control;
        }
        core::GameObject::DestroyImmediate(root);
    }
}

}  // namespace
