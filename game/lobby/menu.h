#pragma once
// Menu: the lobby's main screen (`menu`, with its information bar `menuInfo`) and the switch
// between its two halves, the travel map and the cups screen `menuCups_0` (player record
// `info`.`menu`: "0" the map, the default, "1" the cups). The mode button names the half a press
// switches to.
//
// How a sub-screen plugs in. A lobby sub-screen is a MenuScreen: it owns its panels of the
// screen registry and opens and closes them itself. It registers in its Awake with
// Menu::Register(kind, this) and leaves in its OnDestroy with Menu::Unregister(this); there is
// one screen per kind and a later registration replaces an earlier one. The lobby then
//  - shows the travel map with the main screen (Show, then ShowLevels unless the cups are up)
//    and hides it with it (Hide, then HideLevels); the mode button turns only the map's page
//    (ShowLevels, HideLevels) and leaves its frame;
//  - shows and hides the cups screen through MenuCups (without one, the bare panel);
//  - opens the garage with Menu::OpenGarage (the main screen goes, the garage's Show runs); the
//    garage's own way back is Menu::Instance->ShowMenu().
// A sub-screen that opens another (the level card opening the garage) hides the main screen
// with Menu::Instance->HideMenu(). A kind with nothing registered is skipped: the lobby still
// opens, without it.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <array>
#include <memory>

namespace engine::ui {
class Image;
struct Sprite;
}  // namespace engine::ui
namespace game::i18n {
class LangText;
}

namespace game::lobby {

class MenuScreen : public engine::core::Behaviour {
  public:
    enum class Kind { travel, garage, count };

    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The travel map's current page, apart from its frame; other screens have none.
    virtual void ShowLevels() {}
    virtual void HideLevels() {}
};

class Menu : public engine::core::Behaviour {
  public:
    static inline Menu* Instance = nullptr;

    engine::core::Ref<i18n::LangText> lang_mode;  // the mode button's label
    engine::core::Ref<engine::ui::Image> img_mode;
    // 0 shown while the cups are up, 1 while the travel map is.
    std::array<std::shared_ptr<const engine::ui::Sprite>, 2> spr_modes;

    static void Register(MenuScreen::Kind kind, MenuScreen* screen);
    static void Unregister(MenuScreen* screen);
    static MenuScreen* Screen(MenuScreen::Kind kind);
    static bool CupsShown();  // `info`.`menu` is "1"

    void ShowMenu();
    void HideMenu();
    void ChangeMode();
    void UpdateButtonMode();
    void OpenGarage();
    void SelectSettings();

    void Awake() override;
    void OnDestroy() override;

  private:
    void Bind();
};

}  // namespace game::lobby
