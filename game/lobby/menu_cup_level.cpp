/*
 * Shows the card of the cup that the record's `cup` value names. Show reads that value into
 * cupData, and the texts, the reports and both leaderboard buttons then work from the string, so
 * the choice must be stored before Show is called. Continue and Back both close the card through
 * Hide; Continue then swaps the main menu for the garage. shown_ and infoShown_ tell Update what a
 * press of the pause control has to close.
 */
#include "game/lobby/menu_cup_level.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/game_services.h"
#include "engine/ui/image.h"
#include "game/audio/sound_ids.h"
#include "game/core/int_parse.h"
#include "game/core/number_format.h"
#include "game/core/saving.h"
#include "game/i18n/localization.h"
#include "game/level/cup_stat.h"
#include "game/level/game_info.h"
#include "game/lobby/menu.h"
#include "game/player/camera_manager.h"
#include "game/player/controls.h"

#include <optional>

namespace game::lobby {

using core::Saving;
using flow::UIManager;
using i18n::Localization;
using level::CupStat;

namespace {
engine::core::OnReset g_reset([] { MenuCupLevel::Instance = nullptr; });

std::string CupDescription() {
    return Localization::GetString("infoTypeCup");
}
}  // namespace

void MenuCupLevel::Awake() {
    Instance = this;
}

void MenuCupLevel::Start() {
    const auto card = UIManager::menuCupsLevel;
    FitToTallScreen(card, 880);
    // The handlers capture nothing and look Instance up when pressed, so a press that arrives
    // after OnDestroy finds null instead of a dead component.
    bindings_.Bind(card, "but_cupStart", [] {
        if (Instance) Instance->Continue();
    });
    bindings_.Bind(card, "but_cupBack", [] {
        if (Instance) Instance->Back();
    });
    bindings_.Bind(card, "but_cupInfo", [] {
        if (Instance) Instance->ShowTypeInfo();
    });
    bindings_.Bind(card, "but_bestScores", [] {
        if (Instance) Instance->ShowBestScores();
    });
    bindings_.Bind(card, "but_totalScores", [] {
        if (Instance) Instance->ShowTotalScores();
    });
    bindings_.Bind(card, "but_cupInfoOk", [] {
        if (Instance) Instance->HideTypeInfo();
    });
    Localize(card, "bestLabel", "cupBest");
    Localize(card, "totalLabel", "cupTotal");
    Localize(card, "startLabel", "cupStart");
    Localize(card, "infoOkLabel", "ok");
}

// Escape (or the pad's start) closes the description first, then the card.
void MenuCupLevel::Update() {
    using player::Controls;
    // Without the shown_ test, a pause press meant for another screen would run Back here, with
    // its sound.
    if (!shown_ || !Controls::WentDown(Controls::Action::Pause)) return;
    infoShown_ ? HideTypeInfo() : Back();
}

void MenuCupLevel::OnDestroy() {
    bindings_.Clear();
    // Compared first, so that destroying an old component does not unregister a newer one that has
    // already taken its place.
    if (Instance == this) Instance = nullptr;
}

void MenuCupLevel::Show() {
    shown_ = true;
    UIManager::ShowUI(UIManager::menuCupsLevel);
    UpdateCupData();
    if (auto* camera = player::CameraManager::Instance) camera->activateCutScene("MenuLevel");
}

std::string MenuCupLevel::DistanceText(int metres) {
    if (metres <= 0) return "-";
    return core::NumberFormat::UpdateNumber(metres) + Localization::GetString("metres");
}

void MenuCupLevel::UpdateCupData() {
    const auto card = UIManager::menuCupsLevel;
    cupData = Saving::getData("cup");
    // The text form stays the key for CupStat and the leaderboards; the number only picks the
    // picture, which counts from zero: "01" gives cup 1 and sprite 0.
    CupSelected = core::intParse::ParseFast(cupData);
    SetScreenText(card, "cupName", Localization::GetString("Endless") + " " + cupData);
    if (auto* image = ScreenElement<engine::ui::Image>(card, "cupImage"))
        image->sprite = level::GameInfo::GetSprCupScreen(CupSelected - 1);
    if (auto* image = ScreenElement<engine::ui::Image>(card, "typeInfoImage"))
        image->sprite = level::GameInfo::GetSprGameType(0);
    SetScreenText(card, "typeInfoText", CupDescription());
    std::optional<CupStat> stat = CupStat::Read(cupData);
    SetScreenText(card, "text_bestRecord", DistanceText(stat ? stat->best : 0));
    SetScreenText(card, "text_totalRecord", DistanceText(stat ? stat->total : 0));
    // A damaged value reports nothing: its distances are not known.
    if (!stat) return;
    // A '0' flag marks a distance whose report is still unconfirmed. Nothing here changes the
    // flag, so the report goes out again at each opening until the stored flag differs. Flags
    // "112" send nothing.
    if (stat->flags[CupStat::bestFlag] == '0')
        CupStat::Report(cupData, CupStat::bestFlag, stat->best);
    if (stat->flags[CupStat::totalFlag] == '0')
        CupStat::Report(cupData, CupStat::totalFlag, stat->total);
}

void MenuCupLevel::Continue() {
    PlayUISound(audio::UISound::kConfirm);
    // Comes before the Menu lookup, so the card closes even when there is no Menu to lead on to
    // the garage.
    Hide();
    Menu* menu = Menu::Instance;
    if (!menu) return;
    menu->HideMenu();
    if (MenuScreen* garage = Menu::Screen(MenuScreen::Kind::garage)) garage->Show();
}

void MenuCupLevel::Back() {
    PlayUISound(audio::UISound::kBack);
    Hide();
}

void MenuCupLevel::Hide() {
    shown_ = false;
    // Closes the description too; otherwise the next Show would start with it open, and the first
    // pause press would close it instead of the card.
    InfoPanel(false);
    UIManager::HideUI(UIManager::menuCupsLevel);
}

// The description opens over the card, inside it: a panel of its own would lie below the card.
void MenuCupLevel::ShowTypeInfo() {
    PlayUISound(audio::UISound::kSelect);
    const auto card = UIManager::menuCupsLevel;
    if (auto* image = ScreenElement<engine::ui::Image>(card, "infoImage"))
        image->sprite = level::GameInfo::GetSprGameType(0);
    SetScreenText(card, "infoText", CupDescription());
    InfoPanel(true);
}

void MenuCupLevel::HideTypeInfo() {
    PlayUISound(audio::UISound::kBack);
    InfoPanel(false);
}

void MenuCupLevel::InfoPanel(bool show) {
    // infoShown_ changes only here, which keeps Update's choice in step with the panel.
    infoShown_ = show;
    if (engine::core::GameObject* panel = ScreenPanel(UIManager::menuCupsLevel))
        if (engine::core::GameObject* info = flow::Child(*panel, "cupInfoPanel"))
            info->SetActive(show);
}

void MenuCupLevel::ShowBestScores() {
    PlayUISound(audio::UISound::kSelect);
    // The flag index that UpdateCupData passes to Report also picks the board here, so the button
    // opens the board of the same distance.
    engine::platform::GameServices::Current().ShowLeaderboard(
        CupStat::Board(cupData, CupStat::bestFlag));
}

void MenuCupLevel::ShowTotalScores() {
    PlayUISound(audio::UISound::kSelect);
    engine::platform::GameServices::Current().ShowLeaderboard(
        CupStat::Board(cupData, CupStat::totalFlag));
}

}  // namespace game::lobby
