#pragma once
// The travel map's screens: MenuTravel (the frame `menuTravel` with its page arrows, and the 14
// pages `menuTravel_0` .. `menuTravel_13` carrying the 100 level buttons of the map table),
// MenuTravelLocked (the block over a page the stars have not opened) and MenuTravelTicket (a
// level bought for gifts). LvlStarsTotal shows one level's stars, LvlSprite a level's picture.
// The rules are TravelMap's; these components draw them and answer the buttons. The level
// buttons are built once below the persistent pages, named "lvl_00" .. "lvl_99", and answered
// by the lobby scene's MenuTravel only.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/lobby/menu.h"
#include "game/lobby/screen_bindings.h"

#include <array>
#include <string>
#include <vector>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace game::economy {
class PriceGifts;
}

namespace game::lobby {

class LvlStarsTotal : public engine::core::Behaviour {
  public:
    std::vector<engine::core::Ref<engine::ui::Image>> images;
    void UpdateStarsTotal(int stars);
    void Awake() override;
};

// A level's picture on a card: the image on its object shows the screen of a level scene.
class LvlSprite : public engine::core::Behaviour {
  public:
    engine::core::Ref<engine::ui::Image> img_lvl;
    void SetImage(int lvlID);
    void Awake() override;
    // The LvlSprite of a screen's element, added on first use; null when the element is missing.
    static LvlSprite* Of(flow::UIManager::id screen, const std::string& element);
};

class MenuTravel : public MenuScreen {
  public:
    static inline MenuTravel* Instance = nullptr;
    static constexpr int kLevels = 100;

    // Per map index: the level button's code, its parts, and what was last read.
    std::array<std::string, kLevels> codes;
    std::array<engine::core::Ref<engine::ui::Button>, kLevels> buttons;
    std::array<engine::core::Ref<engine::ui::Text>, kLevels> text_lvl;
    std::array<engine::core::Ref<economy::PriceGifts>, kLevels> prices;
    std::array<engine::core::Ref<LvlStarsTotal>, kLevels> stars_total;
    std::array<engine::core::Ref<engine::ui::Image>, kLevels> faces;
    std::array<int, kLevels> lvlsUnlock{};
    std::array<bool, kLevels> isLvlLocked{};
    int currentPage = 0;
    bool isLeft = false;

    void UpdateLvls();
    void UpdateLvl(int x, bool isTicketPurchase);
    static bool IsUnlocked(int lvl);
    void SelectLevel(const std::string& lvlData);
    void Show() override;
    void Hide() override;
    void ShowLevels() override;
    void HideLevels() override;
    void PageView(bool isShow, bool isGeneric);
    void NextPage();
    void PreviousPage();
    // A bubble of the frame ("lockInfo", "winDesc") with a localized text, for a moment.
    void ShowBubble(const std::string& element, const std::string& key);
    static constexpr double kBubbleTime = 2.5;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void BuildButtons();
    void PlaceButtons(int page);
    void FitToTallScreens();
    void SetPageButtons();
    void SetPageArrows(bool shown);
    ScreenBindings bindings_;
};

class MenuTravelLocked : public engine::core::Behaviour {
  public:
    static inline MenuTravelLocked* Instance = nullptr;
    bool isBlock = false;
    int PageID = 0;
    void VerifyAvailability(int pageID);
    void ShowBlock();
    void HideBlock();
    void Awake() override;
    void OnDestroy() override;
};

class MenuTravelTicket : public engine::core::Behaviour {
  public:
    static inline MenuTravelTicket* Instance = nullptr;
    int levelID = 0;
    void Show(int lvlNo, int lvlID, int lvlPrice);
    void Hide();
    void BuyTicket();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    ScreenBindings bindings_;
};

}  // namespace game::lobby
