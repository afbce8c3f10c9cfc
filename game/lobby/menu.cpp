/*
 * Runs the lobby's main screen and swaps its two halves, the travel map and the cups. The current
 * half is not kept here: CupsShown reads it from the player's record whenever it is needed, so the
 * pages and the button follow one value. Sub-screens are reached through a static table that does
 * not depend on a Menu object, so they may register before or after it wakes.
 */
#include "game/lobby/menu.h"

#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/sound_ids.h"
#include "game/core/saving.h"
#include "game/flow/screen_child.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/lang_text.h"
#include "game/lobby/counters.h"
#include "game/lobby/lobby_art.h"
#include "game/lobby/menu_cups.h"
#include "game/lobby/menu_settings.h"
#include "game/lobby/screen_bindings.h"
#include "game/player/camera_manager.h"

#include <algorithm>

namespace game::lobby {

using core::Saving;
using flow::UIManager;

namespace {

// One slot per kind, sized by Kind::count, so new kinds go before count. The pointers are not
// owned, and null means no such screen.
std::array<MenuScreen*, static_cast<size_t>(MenuScreen::Kind::count)> g_screens{};
ScreenBindings g_buttons;

// These statics outlive the components they point to, so a reset has to empty them or they would
// be left pointing at destroyed objects.
engine::core::OnReset g_reset([] {
    Menu::Instance = nullptr;
    g_screens.fill(nullptr);
    g_buttons.Clear();
});

MenuScreen* Travel() {
    return Menu::Screen(MenuScreen::Kind::travel);
}

void ShowCups(bool show) {
    if (MenuCups* cups = MenuCups::Instance)
        show ? cups->Show() : cups->Hide();
    else if (show)
        UIManager::ShowUI(UIManager::menuCups_0);
    else
        UIManager::HideUI(UIManager::menuCups_0);
}

// On a phone held upright the map's chest row takes the bottom edge: the two buttons stand
// above it.
void RaiseOnTallScreen() {
    using engine::platform::Screen;
    // The height is set, not added to, so binding again on the persistent screen does not lift the
    // buttons twice. A square screen is left alone.
    engine::core::GameObject* panel = ScreenPanel(UIManager::menu);
    if (!panel || Screen::height <= Screen::width) return;
    for (const char* name : {"but_garage", "but_mode"})
        if (auto* rt = flow::ChildComponent<engine::ui::RectTransform>(*panel, name))
            rt->anchoredPosition.y = 150;
}

}  // namespace

void Menu::Register(MenuScreen::Kind kind, MenuScreen* screen) {
    const auto i = static_cast<size_t>(kind);
    if (i < g_screens.size()) g_screens[i] = screen;
}

// Searches by pointer, not by kind: a screen that was already replaced finds nothing, so its late
// destruction cannot empty its successor's slot.
void Menu::Unregister(MenuScreen* screen) {
    std::replace(g_screens.begin(), g_screens.end(), screen, static_cast<MenuScreen*>(nullptr));
}

MenuScreen* Menu::Screen(MenuScreen::Kind kind) {
    const auto i = static_cast<size_t>(kind);
    return i < g_screens.size() ? g_screens[i] : nullptr;
}

// Anything other than "1", an empty value included, means the travel map.
bool Menu::CupsShown() {
    return Saving::getData(Saving::Player::info, "menu") == "1";
}

// The screens exist before the scene: bound at once, so the lobby's first show finds its
// labels and counters.
void Menu::Awake() {
    Instance = this;
    spr_modes = {MapPicture(), CupPicture()};
    Bind();
}

void Menu::OnDestroy() {
    // If a newer Menu has taken over, Instance and the button handlers belong to it and must be
    // left alone.
    if (Instance != this) return;
    Instance = nullptr;
    g_buttons.Clear();
}

// The main screen's buttons and mode picture; the screen outlives the scene, its handlers not.
void Menu::Bind() {
    // Old handlers go first. Two on the mode button would switch the mode and straight back in one
    // press.
    g_buttons.Clear();
    g_buttons.Bind(UIManager::menu, "but_mode", [] {
        if (Instance) Instance->ChangeMode();
    });
    g_buttons.Bind(UIManager::menu, "but_garage", [] {
        if (Instance) Instance->OpenGarage();
    });
    g_buttons.Bind(UIManager::menu, "but_settings", [] {
        if (Instance) Instance->SelectSettings();
    });
    FitToTallScreen(UIManager::menu);
    FitToTallScreen(UIManager::menuInfo);
    RaiseOnTallScreen();
    Localize(UIManager::menu, "garageLabel", "garage");
    if (engine::core::GameObject* info = ScreenPanel(UIManager::menuInfo)) {
        ScreenCounter<GiftsUI>(info, "giftsCounter");
        ScreenCounter<GemsUI>(info, "gemsCounter");
        ScreenCounter<StarsUI>(info, "starsCounter");
    }
    lang_mode = LangLabel(UIManager::menu, "modeLabel");
    if (engine::core::GameObject* panel = ScreenPanel(UIManager::menu)) {
        img_mode = flow::ChildComponent<engine::ui::Image>(*panel, "modeIcon");
        if (auto* icon = flow::ChildComponent<engine::ui::Image>(*panel, "garageIcon")) {
            icon->sprite = PlayerSledgePicture();
            // Without a picture the icon is hidden rather than drawn blank.
            icon->gameObject().SetActive(icon->sprite != nullptr);
        }
    }
    UpdateButtonMode();
}

void Menu::ShowMenu() {
    UIManager::ShowUI(UIManager::menu);
    UIManager::ShowUI(UIManager::menuInfo);
    economy::CoinsManager::UpdateAllData();
    if (auto* camera = player::CameraManager::Instance) camera->activateCutScene("MenuMain1");
    MenuScreen* travel = Travel();
    if (travel) travel->Show();
    if (CupsShown())
        ShowCups(true);
    else if (travel)
        travel->ShowLevels();
    UpdateButtonMode();
}

void Menu::HideMenu() {
    UIManager::HideUI(UIManager::menu);
    UIManager::HideUI(UIManager::menuInfo);
    MenuScreen* travel = Travel();
    if (travel) travel->Hide();
    // Reads the mode again to choose what to hide, so the record must not change between ShowMenu
    // and HideMenu except through ChangeMode, which swaps the pages itself.
    if (CupsShown())
        ShowCups(false);
    else if (travel)
        travel->HideLevels();
}

// The record is not saved here: the next save keeps the mode.
void Menu::ChangeMode() {
    PlayUISound(audio::UISound::kSelect);
    MenuScreen* travel = Travel();
    if (CupsShown()) {
        Saving::setData(Saving::Player::info, "menu", "0");
        if (travel) travel->ShowLevels();
        ShowCups(false);
    } else {
        Saving::setData(Saving::Player::info, "menu", "1");
        if (travel) travel->HideLevels();
        ShowCups(true);
    }
    // Must follow the write above, since the button reads the record. From "1" the press writes
    // "0", the map's page replaces the cups, and the button then offers "Endless" with picture 1.
    UpdateButtonMode();
}

void Menu::UpdateButtonMode() {
    const bool cups = CupsShown();
    if (auto* label = lang_mode.get()) label->SetTextLang(cups ? "Adventure" : "Endless");
    if (auto* image = img_mode.get()) {
        const auto& picture = spr_modes[cups ? 0 : 1];
        // A missing picture leaves the image with the sprite it had.
        if (picture) image->sprite = picture;
    }
}

void Menu::SelectSettings() {
    PlayUISound(audio::UISound::kSelect);
    if (auto* settings = MenuSettings::Instance) settings->Show();
}

void Menu::OpenGarage() {
    MenuScreen* garage = Screen(MenuScreen::Kind::garage);
    // With no garage registered the press does nothing at all; hiding the main screen first would
    // leave the player with no screen to return from.
    if (!garage) return;
    PlayUISound(audio::UISound::kSelect);
    HideMenu();
    garage->Show();
}

}  // namespace game::lobby
