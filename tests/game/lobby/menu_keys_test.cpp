// The lobby without a pointer: the keyboard's arrows and Enter, and the pad's d-pad and A, walk
// from the map through the level card into the garage the same way.
#include "engine/input/input.h"
#include "game/lobby/map_and_garage.h"
#include "game/lobby/menu.h"
#include "game/lobby/menu_shop.h"
#include "tests/game/lobby/lobby_fixture.h"

#include <optional>
#include <vector>

using namespace engine::core;
using engine::input::Input;
using engine::input::Key;
using engine::input::PadButton;
using game::flow::UIManager;

namespace {

class MenuKeysTest : public game_lobby_test::LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        GameObject* lobby = GameObject::Create("Lobby");
        lobby->AddComponent<game::lobby::Menu>();
        game::lobby::AddMapAndGarage(*lobby);
        game::lobby::AddShop(*lobby);
        // The first visit's note about a new gadget is no part of this walk.
        game::core::Saving::setData(game::core::Saving::Player::equipDetails, "eq0", "3");
        RunFrames(1);
        game::lobby::Menu::Instance->ShowMenu();
        RunFrames(60);
    }
    // One press: down for a frame, up the next, then time for the screens to answer.
    struct Press {
        Key key;
        PadButton pad;
    };
    static void Do(const Press& p, bool onPad) {
        onPad ? Input::InjectButton(p.pad, true) : Input::InjectKey(p.key, true);
        RunFrames(1);
        onPad ? Input::InjectButton(p.pad, false) : Input::InjectKey(p.key, false);
        RunFrames(20);
    }
};

// Guards against a pad that reaches no lobby button, or presses something other than what the
// keyboard's Enter would.
TEST_F(MenuKeysTest, TheArrowsAndThePadsDpadWalkFromTheMapIntoTheGarage) {
    const Press down{Key::Down, PadButton::DpadDown}, press{Key::Enter, PadButton::A};
    for (bool onPad : {false, true}) {
        SCOPED_TRACE(onPad ? "pad" : "keyboard");
        Do(down, onPad);  // the first move takes the top screen's first button: level 1
        Do(press, onPad);
        ASSERT_TRUE(Shown(UIManager::menuTravelLevel));
        Do(down, onPad);  // from the card's close button to the difficulties
        Do(down, onPad);
        Do(press, onPad);
        RunFrames(60);  // the card waits half a second on the chosen difficulty
        EXPECT_FALSE(Shown(UIManager::menuTravelLevel));
        EXPECT_TRUE(Shown(UIManager::menuPlayer));
        // Back to the map for the other way of pressing.
        game::lobby::Menu::Screen(game::lobby::MenuScreen::Kind::garage)->Hide();
        game::lobby::Menu::Instance->ShowMenu();
        RunFrames(60);
    }
}

}  // namespace
