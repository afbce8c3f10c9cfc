/*
 * Freezes a run and brings it back, or ends it from the pause screen. ControlManager::onPause
 * leads to Show, which stops time and sound, swaps the run's interface for the pause screen and
 * hands input to its buttons. Unpause undoes the part that the ways back share: Resume then
 * returns to the run, while Restart and ToMenu go through End, which cancels it. paused_ guards
 * these actions, so a press outside a pause does nothing.
 */
#include "game/level/game_pause.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/core.h"
#include "engine/platform/app.h"
#include "engine/platform/game_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/audio/sound_ids.h"
#include "game/core/need.h"
#include "game/core/number_format.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"
#include "game/economy/achieve_manager.h"
#include "game/flow/screen_child.h"
#include "game/i18n/localization.h"
#include "game/level/cup_stat.h"
#include "game/level/game_info.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/level_screens.h"
#include "game/level/lobby_hooks.h"
#include "game/player/camera_manager.h"
#include "game/player/control_manager.h"
#include "game/player/controls.h"
#include "game/player/player_flow.h"

#include <fmt/format.h>

namespace game::level {

using namespace engine::core;
using core::NumberFormat;
using flow::UIManager;
using player::ControlManager;

namespace {
OnReset g_reset([] {
    GamePause::Instance = nullptr;
    GamePause::int_curRes = 0;
});

constexpr auto kScreen = UIManager::inGamePause;

// A missing element or one without an Image is passed over, so a screen may leave pictures out.
void SetSprite(const char* name, std::shared_ptr<const engine::ui::Sprite> sprite) {
    if (GameObject* o = screens::Element(kScreen, name))
        if (auto* image = o->GetComponent<engine::ui::Image>()) image->sprite = std::move(sprite);
}

// The values the pause's toggles write, side by side.
std::string ToggledSettings() {
    // The separator keeps neighbouring values apart: "1" and "10" would otherwise read the same as
    // "11" and "0".
    std::string values;
    for (const char* key : {"snd", "msc", "msaa", "qlty", "cntrl"})
        values += core::Saving::getData(core::Saving::Player::settings, key) + ";";
    return values;
}

// A zero distance shows as a dash, without the unit.
std::string Metres(int value) {
    if (value == 0) return "-";
    return NumberFormat::UpdateNumber(value) + i18n::Localization::GetString("metres");
}
}  // namespace

void GamePause::Awake() {
    Instance = this;
    // The handler captures nothing and looks the pause up at each call, so it holds no pointer to
    // an object that may be gone.
    ControlManager::onPause = [] {
        if (auto* pause = core::Need<GamePause>()) pause->Show();
    };
}

void GamePause::Start() {
    const std::pair<const char*, const char*> labels[] = {
        {"title", "pause"},        {"resumeLabel", "resume"},     {"restartLabel", "restart"},
        {"toMenuLabel", "toMenu"}, {"lbl_current", "currentRec"}, {"lbl_best", "bestRec"},
        {"lbl_total", "totalRec"}, {"bestBoardLabel", "bestRec"}, {"totalBoardLabel", "totalRec"}};
    for (auto [name, key] : labels) screens::SetLabel(kScreen, name, key);
    screens::SetText(kScreen, "quitLabel", "X");
    // Wraps a method as a button action that finds the instance when pressed; once the pause is
    // destroyed the button does nothing.
    auto call = [](void (GamePause::*op)()) {
        return [op] {
            if (GamePause::Instance) (GamePause::Instance->*op)();
        };
    };
    screens::Bind(kScreen, "but_resume", call(&GamePause::Resume));
    screens::Bind(kScreen, "but_restart", call(&GamePause::Restart));
    screens::Bind(kScreen, "but_toMenu", call(&GamePause::ToMenu));
    screens::Bind(kScreen, "but_quit", call(&GamePause::Quit));
    for (const bool best : {true, false})
        screens::Bind(kScreen, best ? "but_best" : "but_total", [best] {
            // The cup is read from the record at the press, not when the button is bound.
            engine::platform::GameServices::Current().ShowLeaderboard(CupStat::Board(
                core::IngameRecord::Cup(), best ? CupStat::bestFlag : CupStat::totalFlag));
        });
    ApplySettings();
    BindToggles(kScreen, "Ingame");
    PrepareData();
}

void GamePause::OnDestroy() {
    // If another pause has taken over, both Instance and onPause belong to it and must be left
    // alone.
    if (Instance != this) return;
    Instance = nullptr;
    ControlManager::onPause = nullptr;
}

// Fills what stays the same for the whole run. A cup's records are written here too, but Show
// writes them again with their unit.
void GamePause::PrepareData() {
    const bool cup = GameInfo::IsCup();
    screens::SetActive(kScreen, "obj_cupData", cup);
    screens::SetActive(kScreen, "obj_lvlData", !cup);
    if (cup) {
        screens::SetText(kScreen, "text_bestRec", NumberFormat::GetDouble(GameInfo::Best_rec));
        screens::SetText(kScreen, "text_totalRec", NumberFormat::GetDouble(GameInfo::Total_rec));
        return;
    }
    // Difficulty 2 colours stars 1 and 2 gold and leaves the third a faint grey.
    for (int i = 1; i <= 3; ++i)
        if (GameObject* star = screens::Element(kScreen, "star" + std::to_string(i)))
            if (auto* image = star->GetComponent<engine::ui::Image>())
                image->color = i <= GameInfo::Difficult() ? glm::vec4(1.0f, 0.78f, 0.2f, 1)
                                                          : glm::vec4(0.62f, 0.68f, 0.8f, 0.5f);
    SetSprite("img_type", GameInfo::GetSprGameType());
    SetSprite("img_lvl", GameInfo::GetSprLvlScreen(GameInfo::LvlNo()));
    // Travel number 0 is the training level and has a name instead of a number. Other positions
    // count from 0, so position 4 is shown as 5.
    if (GameInfo::LvlNo() == 0)
        screens::SetLabel(kScreen, "text_lvl", "training");
    else
        screens::SetText(kScreen, "text_lvl",
                         fmt::format("{} {}", i18n::Localization::GetString("Level"),
                                     NumberFormat::GetDouble(GameInfo::Lvl() + 1)));
}

// Opens the pause unless one is open, time is slowed or stopped, or the run is over. Since it
// refuses slowed time, Unpause can set the time scale back to 1 without cutting a slow motion
// short.
void GamePause::Show() {
    // The key that resumed also reaches the pause zone in the same frame: that is no new pause.
    if (paused_ || Time::timeScale < 1 || IngameFlow::isFinished ||
        resumedFrame_ == Time::frameCount)
        return;
    paused_ = true;
    // Resume compares against this copy to tell whether a toggle was changed during the pause.
    settingsAtPause_ = ToggledSettings();
    screens::PlayUISound(audio::UISound::kSelect);
    Time::timeScale = 0;
    if (auto* cam = core::Need<player::CameraManager>()) cam->SetEnabled(false);
    if (auto* p = core::Need<player::PlayerFlow>()) p->pauseSound(true);
    UIManager::ShowUI(kScreen);
    if (auto* flow = core::Need<IngameFlow>()) flow->HideUI();
    engine::audio::AudioListener::SetPause(true);
    // The mission panel appears only when a MenuMission exists, and its data is refreshed at every
    // pause, as progress may have changed since the last one.
    if (GameObject* mission = screens::Element(kScreen, "missionPause"))
        mission->SetActive(MenuMission::Instance != nullptr);
    if (auto* missions = MenuMission::Instance) missions->PrepareData();
    if (GameInfo::IsCup()) {
        // The current distance is taken at the moment of the pause; time stands still afterwards,
        // so the text needs no update while the screen is open.
        int_curRes = PlayerStat::distCount;
        screens::SetText(kScreen, "text_bestRec", Metres(GameInfo::Best_rec));
        screens::SetText(kScreen, "text_totalRec", Metres(GameInfo::Total_rec));
        screens::SetText(kScreen, "text_currentRec", Metres(int_curRes));
        // Asked at each pause, because the player may sign in or out during a run; without a
        // sign-in the leaderboard buttons stay visible but cannot be pressed.
        const bool signedIn = engine::platform::GameServices::Current().IsSignedIn();
        for (const char* board : {"but_best", "but_total"})
            if (GameObject* o = screens::Element(kScreen, board))
                if (auto* b = o->GetComponent<engine::ui::Button>()) b->SetInteractable(signedIn);
    }
    // The touch zones go off and the screen's buttons on, so a tap on the pause screen does not
    // steer the sledge. Resume swaps them back.
    if (auto* control = core::Need<ControlManager>()) {
        control->TouchSystem(false);
        control->EventSystem(true);
    }
}

// The part common to Resume and End. It does not check paused_ itself, so its callers have to.
void GamePause::Unpause() {
    paused_ = false;
    // A key that resumes in frame 900 stores 900 here, and a Show called in that same frame
    // returns at once; from frame 901 on the pause can open again.
    resumedFrame_ = Time::frameCount;
    screens::PlayUISound(audio::UISound::kSelect);
    Time::timeScale = 1;
    if (auto* cam = core::Need<player::CameraManager>()) cam->SetEnabled(true);
    engine::audio::AudioListener::SetPause(false);
    if (auto* p = core::Need<player::PlayerFlow>()) p->pauseSound(false);
    UIManager::HideUI(kScreen);
}

void GamePause::Resume() {
    if (!paused_) return;
    Unpause();
    // Saves only when a toggle differs from the copy taken in Show, so a plain pause and resume
    // writes nothing.
    if (ToggledSettings() != settingsAtPause_) core::Saving::saveData(false);
    if (auto* flow = core::Need<IngameFlow>()) flow->ShowRunInterface();
    if (auto* control = core::Need<ControlManager>()) {
        control->TouchSystem(true);
        control->EventSystem(false);
    }
}

// Cancels the run. Time and sound are restored first, so that what follows does not run with the
// clock stopped, and the result is set before the flow is told of the break.
void GamePause::End() {
    Unpause();
    GameResults::SetResult(false, GameResults::ResultStatus::cancel);
    if (auto* flow = core::Need<IngameFlow>()) flow->PlayerBreakAction();
}

void GamePause::Restart() {
    if (!paused_) return;
    // This mark in the record is the only difference from ToMenu, so it must be set before End
    // hands over to the flow.
    core::IngameRecord::SetRestart(false);
    End();
}

void GamePause::ToMenu() {
    if (!paused_) return;
    End();
}

// Leaves the program straight from the pause, without Unpause or End, so no result is set. Both
// saves have to come before App::Quit.
void GamePause::Quit() {
    if (!paused_) return;
    // The run's gifts are not banked by leaving; what the record holds is kept.
    core::Saving::saveData(false);
    economy::AchieveManager::SaveAchievementsStatus();
    engine::platform::App::Quit(0);
}

void GamePause::Update() {
    // On a desktop the pause key also leaves the pause.
    using game::player::Controls;
    // Handles only the way out; opening goes through ControlManager::onPause.
    if (paused_ && Controls::WentDown(Controls::Action::Pause)) Resume();
}

}  // namespace game::level
