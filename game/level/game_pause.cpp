#include "game/level/game_pause.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/need.h"
#include "game/core/record_values.h"
#include "game/flow/screen_child.h"
#include "game/flow/ui_animation.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/localization.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/player/camera_manager.h"
#include "game/player/control_manager.h"
#include "game/player/controls.h"
#include "game/player/player_flow.h"

namespace game::level {

using namespace engine::core;
using flow::UIManager;
using player::ControlManager;

namespace {
OnReset g_reset([] { GamePause::Instance = nullptr; });

void PlayUISound(int id) {
    if (auto* sounds = core::Need<audio::AudioManager>()) sounds->PlayUI(id);
}

GameObject* Screen() {
    const auto i = static_cast<size_t>(UIManager::inGamePause);
    if (i >= UIManager::uiAnim.size() || !UIManager::uiAnim[i]) return nullptr;
    return &UIManager::uiAnim[i]->gameObject();
}

void Label(GameObject* screen, const char* name, const char* key) {
    if (auto* t = flow::ChildComponent<engine::ui::Text>(*screen, name))
        t->SetText(i18n::Localization::GetString(key));
}
}  // namespace

void GamePause::Awake() {
    Instance = this;
    ControlManager::onPause = [] {
        if (auto* pause = core::Need<GamePause>()) pause->Show();
    };
}

void GamePause::Start() {
    GameObject* screen = Screen();
    if (!screen) return;
    Label(screen, "title", "pause");
    Label(screen, "resumeLabel", "resume");
    Label(screen, "restartLabel", "restart");
    auto wire = [screen](const char* name, void (GamePause::*op)()) {
        if (auto* b = flow::ChildComponent<engine::ui::Button>(*screen, name))
            b->onClick.Add([op] {
                if (GamePause::Instance) (GamePause::Instance->*op)();
            });
    };
    wire("but_resume", &GamePause::Resume);
    wire("but_restart", &GamePause::Restart);
}

void GamePause::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    ControlManager::onPause = nullptr;
}

void GamePause::Show() {
    // The key that resumed also reaches the pause zone in the same frame: that is no new pause.
    if (paused_ || Time::timeScale < 1 || IngameFlow::isFinished ||
        resumedFrame_ == Time::frameCount)
        return;
    paused_ = true;
    PlayUISound(audio::UISound::kSelect);
    Time::timeScale = 0;
    if (auto* cam = core::Need<player::CameraManager>()) cam->SetEnabled(false);
    if (auto* p = core::Need<player::PlayerFlow>()) p->pauseSound(true);
    UIManager::ShowUI(UIManager::inGamePause);
    if (auto* flow = core::Need<IngameFlow>()) flow->HideUI();
    engine::audio::AudioListener::SetPause(true);
    if (auto* control = core::Need<ControlManager>()) {
        control->TouchSystem(false);
        control->EventSystem(true);
    }
}

void GamePause::Unpause() {
    paused_ = false;
    resumedFrame_ = Time::frameCount;
    PlayUISound(audio::UISound::kSelect);
    Time::timeScale = 1;
    if (auto* cam = core::Need<player::CameraManager>()) cam->SetEnabled(true);
    engine::audio::AudioListener::SetPause(false);
    if (auto* p = core::Need<player::PlayerFlow>()) p->pauseSound(false);
    UIManager::HideUI(UIManager::inGamePause);
}

void GamePause::Resume() {
    if (!paused_) return;
    Unpause();
    if (auto* flow = core::Need<IngameFlow>()) flow->ShowRunInterface();
    if (auto* control = core::Need<ControlManager>()) {
        control->TouchSystem(true);
        control->EventSystem(false);
    }
}

void GamePause::Restart() {
    if (!paused_) return;
    Unpause();
    core::IngameRecord::SetRestart(false);
    GameResults::SetResult(false, GameResults::ResultStatus::cancel);
    if (auto* flow = core::Need<IngameFlow>()) flow->PlayerBreakAction();
}

void GamePause::Update() {
    // On a desktop the pause key also leaves the pause.
    using game::player::Controls;
    if (paused_ && Controls::WentDown(Controls::Action::Pause)) Resume();
}

}  // namespace game::level
