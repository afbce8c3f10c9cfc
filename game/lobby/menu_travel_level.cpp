/*
 * Fills the level card from the save and turns the choice of a difficulty into a delayed change to
 * the garage. Show reads the saved strings through UpdateLevelData and then sets the texts and
 * pictures, so its fields are fresh each time the card opens. SelectDifficult lets TravelMap
 * record the choice, switches the event system off and schedules Continue, which switches it on
 * again and leaves the lobby. While that call is pending, IsInvoking(kContinue) works as a lock
 * against further choices and the Pause action.
 */
#include "game/lobby/menu_travel_level.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_ids.h"
#include "game/core/int_parse.h"
#include "game/core/number_format.h"
#include "game/core/saving.h"
#include "game/flow/screen_child.h"
#include "game/i18n/localization.h"
#include "game/level/game_info.h"
#include "game/lobby/menu.h"
#include "game/lobby/menu_help.h"
#include "game/lobby/menu_travel.h"
#include "game/lobby/travel_map.h"
#include "game/player/control_manager.h"
#include "game/player/controls.h"

#include <string>

namespace game::lobby {

using engine::core::GameObject;
using flow::UIManager;
using i18n::Localization;
namespace ui = engine::ui;

namespace {

engine::core::OnReset g_reset([] { MenuTravelLevel::Instance = nullptr; });

constexpr const char* kContinue = "Continue";

// Does nothing without a ControlManager. The calls come as a pair: off in SelectDifficult, on
// again in Continue.
void EventSystem(bool on) {
    if (auto* control = player::ControlManager::Instance) control->EventSystem(on);
}

}  // namespace

void MenuTravelLevel::Awake() {
    Instance = this;
}

void MenuTravelLevel::Start() {
    // `d` is captured by value, so each button keeps its own difficulty, 1 to 3.
    for (int d = 1; d <= 3; ++d)
        bindings_.Bind(UIManager::menuTravelLevel, "but_diff" + std::to_string(d), [d] {
            if (Instance) Instance->SelectDifficult(d);
        });
    bindings_.Bind(UIManager::menuTravelLevel, "but_back", [] {
        if (Instance) Instance->Back();
    });
    bindings_.Bind(UIManager::menuTravelLevel, "but_typeInfo", [] {
        if (Instance) Instance->ShowTypeInfo();
    });
    bindings_.Bind(UIManager::menuTravelLevelInfo, "but_ok", [] {
        if (Instance) Instance->HideTypeInfo();
    });
}

// Escape (or the pad's start) closes the description first, then the card.
void MenuTravelLevel::Update() {
    using player::Controls;
    // Without the IsInvoking test, Pause could close the card during the delay while Continue
    // would still go on to the garage.
    if (!shown_ || IsInvoking(kContinue) || !Controls::WentDown(Controls::Action::Pause)) return;
    infoShown_ ? HideTypeInfo() : Back();
}

void MenuTravelLevel::OnDestroy() {
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

// "lvl" starts with two two-digit numbers, the scene number and then the map index. "0712" gives
// LevelID 7 and LevelSelected 12, which Show presents as level 13. A string too short for a number
// leaves that field at 0.
void MenuTravelLevel::UpdateLevelData() {
    const std::string lvl = core::Saving::getData("lvl");
    LevelID = lvl.size() >= 2 ? core::intParse::ParseFast(lvl.substr(0, 2)) : 0;
    LevelSelected = lvl.size() >= 4 ? core::intParse::ParseFast(lvl.substr(2, 2)) : 0;
    const std::string data = core::Saving::getData("gameData");
    // The mode is the first character of "gameData", accepted from '0' to '3': '2' gives 2, while
    // '7' or an empty string gives 0.
    Type = !data.empty() && data[0] >= '0' && data[0] <= '3' ? data[0] - '0' : 0;
    // Must follow the parsing above, as it looks up the digit by the new LevelSelected.
    lvlInfo = TravelMap::Digit(LevelSelected);
}

// With isBack set, the texts and pictures are refreshed but the stars stay as they were and the
// difficulty hint isn't shown.
void MenuTravelLevel::Show(bool isBack) {
    shown_ = true;
    UIManager::ShowUI(UIManager::menuTravelLevel);
    UpdateLevelData();
    const auto screen = UIManager::menuTravelLevel;
    SetScreenText(
        screen, "lvlName",
        Localization::GetString("Level") + " " + core::NumberFormat::GetDouble(LevelSelected + 1));
    if (auto* picture = LvlSprite::Of(screen, "levelImage")) picture->SetImage(LevelID);
    if (auto* img = ScreenElement<ui::Image>(screen, "typeImage"))
        img->sprite = level::GameInfo::GetSprGameType(Type);
    SetScreenText(screen, "typeName", Localization::GetString("infoType" + std::to_string(Type)));
    SetScreenText(screen, "chooseText", Localization::GetString("chooseDifficulty"));
    for (int d = 1; d <= 3; ++d)
        if (GameObject* panel = ScreenPanel(screen))
            if (GameObject* b = flow::Child(*panel, "but_diff" + std::to_string(d)))
                if (auto* label = flow::ChildComponent<ui::Text>(*b, "label"))
                    label->SetText(Localization::GetString("difficulty" + std::to_string(d)));
    if (!isBack) {
        UpdateDifficultWindow();
        if (MenuHelp::Instance) MenuHelp::Instance->ShowDifficult();
    }
}

// Sprite 0 goes to the first `earned` stars and sprite 1 to the rest: with 2, star_0 and star_1
// get sprite 0 and star_2 gets sprite 1.
void MenuTravelLevel::Stars(int earned) {
    for (int i = 0; i < 3; ++i)
        if (auto* img =
                ScreenElement<ui::Image>(UIManager::menuTravelLevel, "star_" + std::to_string(i)))
            img->sprite = level::GameInfo::GetSprStar(i < earned ? 0 : 1);
}

void MenuTravelLevel::UpdateDifficultWindow() {
    Stars(0);
}

void MenuTravelLevel::SelectDifficult(int diffID) {
    // The pending call is tested first, so a second tap during the delay never reaches
    // ChooseDifficulty. A refused choice leaves the card unchanged.
    if (IsInvoking(kContinue) || !TravelMap::ChooseDifficulty(diffID)) return;
    if (MenuHelp::Instance) MenuHelp::Instance->HideDifficult();
    PlayUISound(audio::UISound::kSelect);
    // The stars preview the chosen difficulty during the delay, one star per step.
    Stars(diffID);
    EventSystem(false);
    Invoke(kContinue, kContinueDelay, [this] { Continue(); });
}

void MenuTravelLevel::Continue() {
    // Comes before the early return below, so input is back on even when there is no Menu.
    EventSystem(true);
    PlayUISound(audio::UISound::kConfirm);
    Hide();
    Menu* menu = Menu::Instance;
    if (!menu) return;
    menu->HideMenu();
    if (MenuScreen* garage = Menu::Screen(MenuScreen::Kind::garage)) garage->Show();
}

void MenuTravelLevel::ShowTypeInfo() {
    PlayUISound(audio::UISound::kSelect);
    const auto screen = UIManager::menuTravelLevelInfo;
    if (auto* img = ScreenElement<ui::Image>(screen, "typeInfoImage"))
        img->sprite = level::GameInfo::GetSprGameType(Type);
    std::string text = Localization::GetString("infoType" + std::to_string(Type));
    // A mode without a text of its own falls back to the description of mode 0.
    if (text.empty()) text = Localization::GetString("infoType0");
    SetScreenText(screen, "typeInfoText", text);
    // From here on Update sends Pause to HideTypeInfo, until that clears the flag.
    infoShown_ = true;
    UIManager::ShowUI(screen);
}

void MenuTravelLevel::HideTypeInfo() {
    PlayUISound(audio::UISound::kBack);
    infoShown_ = false;
    UIManager::HideUI(UIManager::menuTravelLevelInfo);
}

void MenuTravelLevel::Back() {
    PlayUISound(audio::UISound::kBack);
    Hide();
}

void MenuTravelLevel::Hide() {
    // Stops Update from answering Pause once the card is gone.
    shown_ = false;
    UIManager::HideUI(UIManager::menuTravelLevel);
}

}  // namespace game::lobby
