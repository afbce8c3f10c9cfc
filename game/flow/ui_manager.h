#pragma once
// UIManager: the registry of every screen and pop-up. One UI root, created with the long-lived
// objects and kept across scene loads, holds one panel per screen id, in the order of `id`;
// a panel's place below the root is its id. ShowUI and HideUI play a panel's show or hide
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
    // Filled when the root is created: every panel's UIAnimation in hierarchy order, and the
    // canvas scaler on the same panel (null where it has none).
    static inline std::vector<engine::core::Ref<UIAnimation>> uiAnim;
    static inline std::vector<engine::core::Ref<engine::ui::CanvasScaler>> uiScale;

    // An id outside the registry logs an error and does nothing.
    static void ShowUI(id uiID);
    static void HideUI(id uiID);
    static void SetScreen(bool isTab);

    // Builds the UI root with a panel for every id: content/ui/screens/<id>.json where that
    // file exists and loads, otherwise a plain panel titled with the id's localized text. The
    // root survives scene loads.
    static engine::core::GameObject* CreateRoot();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game::flow
