#pragma once
// UIManager: the registry of every screen and pop-up. One UI root, created with the long-lived
// objects and kept across scene loads, holds one panel per screen id once built, in the order
// of `id` (drawn in that order). ShowUI and HideUI play a panel's show or hide
// animation; SetScreen switches every panel's canvas scaler between following the screen's
// width (tablets) and its height, except a panel fitted to a phone held upright (TallFit).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

#include <string_view>
#include <vector>

namespace engine::core {
class GameObject;
class Transform;
}  // namespace engine::core

namespace game::flow {

class UIAnimation;

// The screen ids in registry order, which is also the order they are drawn in (a later screen over
// an earlier one); the travel pages are consecutive (page n is menuTravel_0 + n). The gift pack
// offer and the not-enough screens come late: they open over any lobby screen that spends, the
// offer over the not-enough-gifts screen that leads to it.
// clang-format off
#define SLEDGE_UI_IDS(X)                                                                           \
    X(loadScreen) X(loadIndicator) X(inGamePause) X(inGameLobby) X(inGameLobbyAds)                 \
    X(inGameResults) X(inGameResultsAds) X(inGameAddLive) X(inGameRestart) X(inGameRestartAds)     \
    X(menu) X(menuInfo) X(menuTravel) X(menuTravel_0) X(menuTravel_1) X(menuTravel_2)              \
    X(menuTravel_3) X(menuTravel_4) X(menuTravel_5) X(menuTravel_6) X(menuTravel_7)                \
    X(menuTravel_8) X(menuTravel_9) X(menuTravel_10) X(menuTravel_11) X(menuTravel_12)             \
    X(menuTravel_13) X(menuTravelLocked) X(menuTravelTicket) X(menuTravelLevel)                    \
    X(menuTravelLevelInfo) X(menuCups_0) X(menuCupsLevel) X(menuShop) X(menuBonusGemsAds)          \
    X(menuBonusGemsResult) X(menuBonusDetailsAds) X(menuBonusDetailsResult) X(menuPlayer)          \
    X(menuPlayerDetails) X(menuPlayerDetailsInfo) X(menuPlayerSkin) X(menuPlayerInfo)              \
    X(menuPlayerUpdate) X(menuChest) X(menuChestAds) X(menuChestOpen) X(menuChestOpenAds)          \
    X(menuDayReward) X(menuMission) X(menuMissionAds) X(menuSettings) X(menuSettingsCloud)         \
    X(menuSettingsAgree) X(menuSettingsRestart) X(menuSettingsPolicy) X(menuAgreement)             \
    X(menuLanguage) X(menuCredits) X(menuShopNoGifts) X(menuShopGifts) X(menuShopNoGems)           \
    X(servicesAchievements) X(servicesLeaderboard) X(ADsShow) X(menuExit) X(menuRateApp)           \
    X(menuHelp) X(ProgressBar)
// clang-format on

class UIManager : public engine::core::Behaviour {
  public:
#define SLEDGE_UI_ID_ENUM(name) name,
    enum id : int { SLEDGE_UI_IDS(SLEDGE_UI_ID_ENUM) };
#undef SLEDGE_UI_ID_ENUM
    static constexpr int kScreenCount = ProgressBar + 1;
    static std::string_view Name(id uiID);  // "menuShop"; "" outside the list

    static inline UIManager* Instance = nullptr;
    // Every built panel's UIAnimation by id, and the canvas scaler on the same panel (null where
    // it has none, or where the panel is not built yet). A root put together by hand registers
    // its panels in hierarchy order when it wakes.
    static inline std::vector<engine::core::Ref<UIAnimation>> uiAnim;
    static inline std::vector<engine::core::Ref<engine::ui::CanvasScaler>> uiScale;

    // An id outside the registry logs an error and does nothing. Showing builds the panel when
    // it is not built yet; hiding a panel never built does nothing (it starts hidden).
    static void ShowUI(id uiID);
    static void HideUI(id uiID);
    static void SetScreen(bool isTab);

    // Makes the UI root, which survives scene loads. Its panels are built when first asked for
    // (Screen), or all at once (BuildAllScreens, which the lobby does as it opens): a level run
    // builds only the screens it uses. A panel is content/ui/screens/<id>.json where that file
    // exists and loads, otherwise a plain panel titled with the id's localized text, and it
    // takes the place of its id below the root whenever it is built.
    static engine::core::GameObject* CreateRoot();
    // The screen's panel, built now if it is not yet; null for an id outside the registry or
    // without a root to build it in.
    static UIAnimation* Screen(id uiID);
    // The screen's panel if it is built, else null (asking whether it shows builds nothing).
    static UIAnimation* Built(id uiID);
    static void BuildAllScreens();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game::flow
