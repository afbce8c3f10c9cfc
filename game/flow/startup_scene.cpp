/*
 * Decides which scene follows the start-up scene. Start looks up the logo and calls Load, which
 * either picks a scene and passes it to ScenesManager or, with an agreement still open, returns
 * without loading. In that case nothing moves on until Continue runs Load a second time.
 */
#include "game/flow/startup_scene.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"
#include "game/flow/dont_destroy.h"
#include "game/flow/flow_hooks.h"
#include "game/flow/scenes_manager.h"
#include "game/flow/ui_animation.h"

namespace game::flow {

using game::core::Saving;

namespace {

engine::core::OnReset g_reset([] { StartupScene::Instance = nullptr; });

void PlayMusic(int track) {
    if (FlowHooks::playMusic) FlowHooks::playMusic(track);
}

}  // namespace

void StartupScene::Awake() {
    Instance = this;
}

void StartupScene::Start() {
    if (UIAnimation* screen = UIManager::Screen(UIManager::loadScreen))
        img_gameLogo = screen->gameObject().FindChild("title");
    Load();
}

void StartupScene::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void StartupScene::Load() {
    // Comes before everything else, so the game services do not start while an agreement is still
    // open.
    if (!AgreementAccepted()) return;
    if (FlowHooks::startGameServices)
        FlowHooks::startGameServices(Saving::getData(Saving::Player::settings, "gs_log") == "1");
    // Stages up to 1 lead to training; stage 2 is the first to reach the lobby.
    if (core::PlayerRecord::IntroStage() > 1) {
        PlayMusic(0);
        ScenesManager::Instance->loadScene("menu_scene");
    } else {
        ScenesManager::Instance->loadScene("lvl_training");
    }
}

void StartupScene::Continue() {
    if (auto* logo = img_gameLogo.get()) logo->SetActive(true);
    // Load compares the versions again, so the accepted version must be in the player's settings
    // before Continue is called, or the agreement comes up once more.
    Load();
}

// A new agreement version waits for the agreement screen, which calls Continue; where the
// build skips it (headless tools), the version counts as accepted and is written into the
// record.
bool StartupScene::AgreementAccepted() {
    const std::string accepted = Saving::getData(Saving::Player::settings, "agreeVer");
    const std::string current = Saving::getData(Saving::Static::info, "agreeVer");
    // Compared as text for equality, so a change in either direction asks again.
    if (accepted == current) return true;
    if (engine::platform::Settings::GetInt(kSkipAgreement, 0) != 0) {
        engine::core::log::Info("Agreement version {} accepted by the build", current);
        Saving::setData(Saving::Player::settings, "agreeVer", current);
        return true;
    }
    engine::core::log::Info("Agreement version {} waits for the player", current);
    if (auto* logo = img_gameLogo.get()) logo->SetActive(false);
    FlowHooks::screen(UIManager::loadScreen, true);
    PlayMusic(0);
    if (FlowHooks::showAgreement) FlowHooks::showAgreement();
    return false;
}

void BuildStartupScene(engine::core::Scene&) {
    auto* managers = engine::core::GameObject::Create("Managers");
    managers->AddComponent<DontDestroy>();
    // StartupScene::Load uses ScenesManager::Instance without a null check, so the two belong
    // together on this object.
    managers->AddComponent<ScenesManager>();
    managers->AddComponent<StartupScene>();
}

}  // namespace game::flow
