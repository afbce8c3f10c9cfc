// The lobby's main screen: the two halves by the record's mode, the mode button, the travel map
// and the garage as registered sub-screens, and handlers that do not pile up across lobby loads.
#include "game/lobby/menu.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/screen_child.h"
#include "game/lobby/screen_bindings.h"
#include "tests/game/lobby/lobby_fixture.h"

#include <string>
#include <vector>

using namespace engine::core;
using game::core::Saving;
using game::flow::UIManager;
using game::lobby::Menu;
using game::lobby::MenuScreen;

namespace {

// A sub-screen that writes what the lobby asked of it.
class FakeScreen : public MenuScreen {
  public:
    std::vector<std::string> calls;
    // AddScreen overwrites this default after the component is added, and Awake registers the
    // screen under whatever value stands here by then.
    Kind kind = Kind::travel;
    void Show() override { calls.push_back("Show"); }
    void Hide() override { calls.push_back("Hide"); }
    void ShowLevels() override { calls.push_back("ShowLevels"); }
    void HideLevels() override { calls.push_back("HideLevels"); }
    void Awake() override { Menu::Register(kind, this); }
    // Takes the screen out of the lobby's registry along with its object, so that Menu is not left
    // with a pointer to a destroyed screen.
    void OnDestroy() override { Menu::Unregister(this); }
};

class MenuTest : public game_lobby_test::LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        // Only a travel screen is registered here; a test that needs a garage adds it itself, so
        // each one starts with a lobby that has none.
        travel = AddScreen(MenuScreen::Kind::travel);
        menu = GameObject::Create("Lobby")->AddComponent<Menu>();
        RunFrames(1);
    }
    static FakeScreen* AddScreen(MenuScreen::Kind kind) {
        // Awake has to wait until kind is assigned below; if it ran inside AddComponent, a garage
        // screen would register itself as the travel one.
        ConstructionScope scope;
        auto* s = GameObject::Create("screen")->AddComponent<FakeScreen>();
        s->kind = kind;
        return s;
    }
    static std::string ModeLabel() {
        auto* panel = &UIManager::uiAnim[UIManager::menu]->gameObject();
        return game::flow::ChildComponent<engine::ui::Text>(*panel, "modeLabel")->text();
    }
    static void Press(const char* button) {
        auto* panel = &UIManager::uiAnim[UIManager::menu]->gameObject();
        // Calls the handler directly, without pointer input or a raycast, so a press works here
        // even if the button is hidden or covered.
        game::flow::ChildComponent<engine::ui::Button>(*panel, button)->onClick();
    }
    FakeScreen* travel = nullptr;
    Menu* menu = nullptr;
};

TEST_F(MenuTest, TheRecordsModeChoosesTheHalfAndTheButtonNamesTheOther) {
    struct Case {
        const char* mode;
        bool cups;
        std::vector<std::string> travelCalls;
        const char* label;
    };
    // Mode "0" shows the map with its levels, and the button offers "Endless"; mode "1" shows the
    // cups, asks the travel screen for Show alone, and the button offers "Adventure".
    const Case cases[] = {
        {"0", false, {"Show", "ShowLevels"}, "Endless"},
        {"1", true, {"Show"}, "Adventure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Saving::setData(Saving::Player::info, "menu", c.mode);
        // The fake is shared by both cases, and the whole list is compared below, so calls left
        // from the first would fail the second.
        travel->calls.clear();
        menu->ShowMenu();
        EXPECT_TRUE(Shown(UIManager::menu));
        EXPECT_TRUE(Shown(UIManager::menuInfo));
        EXPECT_EQ(Shown(UIManager::menuCups_0), c.cups);
        EXPECT_EQ(travel->calls, c.travelCalls);
        EXPECT_EQ(ModeLabel(), c.label);
        menu->HideMenu();
        EXPECT_FALSE(Shown(UIManager::menu));
        EXPECT_FALSE(Shown(UIManager::menuInfo));
        EXPECT_FALSE(Shown(UIManager::menuCups_0));
    }
}

TEST_F(MenuTest, TheModeButtonTurnsOnlyTheMapsPage) {
    menu->ShowMenu();
    // Drops what ShowMenu asked for, so the list at the end holds the two presses alone:
    // HideLevels on the way to "1", ShowLevels on the way back to "0", and no Show or Hide of the
    // whole screen.
    travel->calls.clear();
    Press("but_mode");
    EXPECT_EQ(Saving::getData(Saving::Player::info, "menu"), "1");
    EXPECT_TRUE(Shown(UIManager::menuCups_0));
    EXPECT_EQ(ModeLabel(), "Adventure");
    Press("but_mode");
    EXPECT_EQ(Saving::getData(Saving::Player::info, "menu"), "0");
    EXPECT_FALSE(Shown(UIManager::menuCups_0));
    EXPECT_EQ(ModeLabel(), "Endless");
    EXPECT_EQ(travel->calls, (std::vector<std::string>{"HideLevels", "ShowLevels"}));
}

TEST_F(MenuTest, TheGarageOpensInPlaceOfTheMainScreenOnlyWhenThereIsOne) {
    menu->ShowMenu();
    Press("but_garage");  // none registered: the lobby stays
    EXPECT_TRUE(Shown(UIManager::menu));
    FakeScreen* garage = AddScreen(MenuScreen::Kind::garage);
    Press("but_garage");
    EXPECT_FALSE(Shown(UIManager::menu));
    EXPECT_EQ(garage->calls, std::vector<std::string>{"Show"});
    // Only the last call is checked, since ShowMenu has already added its own to the list.
    EXPECT_EQ(travel->calls.back(), "HideLevels");
}

TEST_F(MenuTest, AScreenThatWentIsNoLongerAsked) {
    // OnDestroy runs within this call and unregisters the screen; travel dangles from here on and
    // must not be read.
    GameObject::DestroyImmediate(&travel->gameObject());
    menu->ShowMenu();  // would reach the destroyed screen
    EXPECT_EQ(Menu::Screen(MenuScreen::Kind::travel), nullptr);
    EXPECT_TRUE(Shown(UIManager::menu));
}

// The screens outlive the lobby scene; a second lobby's Menu must not add a second handler.
TEST_F(MenuTest, ALaterLobbyAnswersEachPressOnce) {
    GameObject::DestroyImmediate(&menu->gameObject());
    menu = GameObject::Create("Lobby again")->AddComponent<Menu>();
    RunFrames(1);
    menu->ShowMenu();
    Press("but_mode");
    // One handler turns "0" into "1"; a second one left from the first lobby would turn it
    // straight back to "0".
    EXPECT_EQ(Saving::getData(Saving::Player::info, "menu"), "1");
}

}  // namespace
