// The dialogs of a run at every screen shape a player holds: whole on the screen with their
// buttons apart; on a phone held upright as wide as the phone allows, so their text keeps at
// least two thirds of the size the same screen held sideways gives it; held sideways they keep
// the layout they were drawn for.
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/saving.h"
#include "game/flow/screen_child.h"
#include "game/flow/ui_manager.h"
#include "game/level/level_screens.h"
#include "game/player/camera_manager.h"
#include "tests/support/engine_test.h"
#include "tests/support/screen_shapes.h"

#include <map>
#include <string>
#include <vector>

using namespace engine;
using game::flow::UIManager;
using testing_support::Inside;
using testing_support::kShapes;
using testing_support::Overlap;
using testing_support::Shape;

namespace {

// What a dialog shows at once: the code shows the mission's row in a mission run, the cup's
// records in a cup, and either the training's continue or the restart and the menu.
struct Dialog {
    UIManager::id id;
    std::vector<const char*> shown, hidden;
};
const Dialog kDialogs[] = {
    {UIManager::inGamePause, {}, {}},
    {UIManager::inGamePause, {"missionPause", "anim_qualChangeIngame"}, {}},
    {UIManager::inGamePause, {"obj_cupData"}, {"obj_lvlData"}},
    {UIManager::inGameRestart, {}, {}},
    {UIManager::inGameRestartAds, {}, {}},
    {UIManager::inGameResults, {}, {"but_continue"}},
    {UIManager::inGameResults, {"anim_newRecord"}, {"but_restart", "but_toMenu"}},
    {UIManager::inGameResultsAds, {}, {}},
    {UIManager::inGameAddLive, {}, {}},
    {UIManager::ADsShow, {}, {}},
};

class DialogShapes : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::core::Saving::PrepareData();
    }
    void TearDown() override {
        platform::Screen::width = 1280;
        platform::Screen::height = 720;
        EngineTest::TearDown();
    }
};

void SetActive(core::GameObject& panel, const std::vector<const char*>& names, bool on) {
    for (const char* name : names)
        if (core::GameObject* o = game::flow::Child(panel, name)) o->SetActive(on);
}

TEST_F(DialogShapes, EveryDialogIsWholeAndLegibleOnEveryShape) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        platform::Screen::width = shape.width;
        platform::Screen::height = shape.height;
        core::GameObject* root = UIManager::CreateRoot();
        // The canvases follow the screen's width or height as the camera chose for the shape.
        auto tablet = [](float w, float h) {
            return game::player::CameraManager::AspectFor(w / h).tablet;
        };
        const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
        // Each dialog's canvas as drawn, and the scale it gives the same screen held sideways.
        struct Drawn {
            glm::vec2 reference;
            float match, sideways;
        };
        std::map<UIManager::id, Drawn> drawn;
        UIManager::SetScreen(tablet(h, w));
        for (const Dialog& d : kDialogs) {
            const auto* s = game::level::screens::Panel(d.id)->GetComponent<ui::CanvasScaler>();
            drawn[d.id].sideways = s->ScaleFactor({h, w});
        }
        UIManager::SetScreen(tablet(w, h));
        for (const Dialog& d : kDialogs) {
            const auto* s = game::level::screens::Panel(d.id)->GetComponent<ui::CanvasScaler>();
            drawn[d.id].reference = s->referenceResolution;
            drawn[d.id].match = s->matchWidthOrHeight;
        }
        game::level::screens::FitDialogs();
        UIManager::SetScreen(tablet(w, h));  // the camera adapts after the level's screens

        const platform::Rect screen{0, 0, w, h};
        const bool upright = shape.height > shape.width;
        for (const Dialog& d : kDialogs) {
            SCOPED_TRACE(UIManager::Name(d.id));
            core::GameObject& panel = *game::level::screens::Panel(d.id);
            SetActive(panel, d.shown, true);
            SetActive(panel, d.hidden, false);
            panel.GetComponent<ui::CanvasGroup>()->alpha = 1;
            ui::UISystem::Get().Refresh({screen.width, screen.height});

            const auto* scaler = panel.GetComponent<ui::CanvasScaler>();
            const float scale = scaler->ScaleFactor({screen.width, screen.height});
            if (upright) {
                EXPECT_GE(scale, drawn[d.id].sideways * 2 / 3) << "legible";
                const auto* card = game::flow::ChildComponent<ui::RectTransform>(panel, "card");
                ASSERT_NE(card, nullptr);
                EXPECT_GE(card->rect().width, 0.85f * screen.width) << "as wide as the phone";
            } else {
                EXPECT_EQ(scaler->referenceResolution, drawn[d.id].reference);
                EXPECT_EQ(scaler->matchWidthOrHeight, drawn[d.id].match);
            }
            core::GameObject* card = game::flow::Child(panel, "card");
            for (const ui::Graphic* g : card->GetComponentsInChildren<ui::Graphic>()) {
                const auto* rt = g->GetComponent<ui::RectTransform>();
                EXPECT_TRUE(Inside(rt->rect(), screen)) << g->gameObject().name() << " is cut";
            }
            const auto buttons = panel.GetComponentsInChildren<ui::Button>();
            EXPECT_FALSE(buttons.empty() && d.id != UIManager::ADsShow);
            for (size_t i = 0; i < buttons.size(); ++i)
                for (size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(Overlap(buttons[i]->GetComponent<ui::RectTransform>()->rect(),
                                         buttons[j]->GetComponent<ui::RectTransform>()->rect()))
                        << buttons[i]->gameObject().name() << " over "
                        << buttons[j]->gameObject().name();

            panel.GetComponent<ui::CanvasGroup>()->alpha = 0;
            SetActive(panel, d.shown, false);
            SetActive(panel, d.hidden, true);
        }
        core::GameObject::DestroyImmediate(root);
    }
}

}  // namespace
