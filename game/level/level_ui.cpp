#include "game/level/level_ui.h"

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "game/core/saving.h"
#include "game/level/game_info.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/player_progress.h"
#include "game/player/camera_manager.h"

namespace game::level {

using namespace engine::core;
using core::Saving;

namespace {
OnReset g_reset([] { IntroFlow::Instance = nullptr; });
}

void LevelUI::ShowGiftsCounter() {}
void LevelUI::ResetRunGifts() { PlayerStat::giftPick = 0; }

void LevelUI::ShowGameInfo() {
    // Each mode's hint shows once per player: digit <type> of `info`.`help` turns to 1.
    std::string help = Saving::getData(Saving::Player::info, "help");
    const int id = GameInfo::Type();
    if (id >= 0 && id < static_cast<int>(help.size()) && help[id] == '0') {
        help[id] = '1';
        Saving::setData(Saving::Player::info, "help", help);
        if (IngameFlow::Instance)
            IngameFlow::Instance->Invoke("ShowTypeHint", 6.5, [id] {
                if (player::CameraManager::Instance)
                    player::CameraManager::Instance->ShowHelpInfo("infoType" + std::to_string(id));
            });
    }
}

void LevelUI::ShowControls() {}
void LevelUI::ShowRunInterface() {}
void LevelUI::HideRunInterface() {}
void LevelUI::ShowProgressBar(bool show) { ProgressBar::barShown = show && !GameInfo::IsCup(); }
void LevelUI::UpdateProgressBar() {}
void LevelUI::HideLoadScreen() {}
void LevelUI::UnpauseAudio() {}
void LevelUI::PlayMusic(int track) {}

void IntroFlow::Awake() { Instance = this; }
void IntroFlow::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void IntroFlow::showIntro() {
    LevelUI::PlayMusic(1);
    if (player::CameraManager::Instance) player::CameraManager::Instance->activateCutScene("Intro");
    const std::pair<double, const char*> panels[] = {{1.0, "show"}, {2.25, "show"}, {3.5, "show_long"}};
    for (size_t i = 0; i < anims.size() && i < 3; ++i) {
        engine::anim::Animator* a = anims[i];
        const char* state = panels[i].second;
        Invoke("Panel" + std::to_string(i), panels[i].first, [a, state] {
            a->gameObject().SetActive(true);
            a->Play(state);
        });
    }
    Invoke("IntroDone", 6.97, [] {
        Saving::setData(Saving::Player::info, "intro", "1");
        if (IngameFlow::Instance) IngameFlow::Instance->Begin();
    });
}

}  // namespace game::level
