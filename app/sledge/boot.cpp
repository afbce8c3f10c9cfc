#include "app/sledge/boot.h"

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/platform/paths.h"
#include "engine/platform/settings.h"
#include "game/ads/ads_manager.h"
#include "game/ads/house_video.h"
#include "game/audio/audio_manager.h"
#include "game/audio/music_manager.h"
#include "game/core/time_manager.h"
#include "game/economy/achieve_manager.h"
#include "game/economy/chests_manager.h"
#include "game/flow/dont_destroy.h"
#include "game/flow/flow_hooks.h"
#include "game/flow/fps_display.h"
#include "game/flow/quality_check.h"
#include "game/flow/scenes_manager.h"
#include "game/flow/startup_scene.h"
#include "game/flow/ui_manager.h"
#include "game/level/game_info.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/level_ui.h"
#include "game/level/restore_manager.h"
#include "game/lobby/lobby_scene.h"
#include "game/lobby/menu_agreement.h"
#include "game/lobby/menu_settings.h"
#include "game/notif/notif_manager.h"
#include "game/player/camera_manager.h"
#include "game/player/control_manager.h"
#include "game/player/controls.h"
#include "game/services/service_manager.h"
#include "game/track/scene_bounds.h"

#include <filesystem>

namespace sledge_app {

using namespace engine::core;

void BuildManagers(bool withStartupDecision) {
    if (game::flow::DontDestroy::created) return;
    ConstructionScope scope;
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<game::flow::DontDestroy>();
    managers->AddComponent<game::flow::ScenesManager>();
    managers->AddComponent<game::audio::AudioManager>();
    managers->AddComponent<game::audio::MusicManager>();
    managers->AddComponent<game::core::TimeManager>();
    managers->AddComponent<game::flow::QualityCheck>();
    managers->AddComponent<game::flow::FPSDisplay>();
    managers->AddComponent<game::notif::NotifManager>();
    managers->AddComponent<game::services::ServiceManager>();
    if (withStartupDecision) managers->AddComponent<game::flow::StartupScene>();
    game::flow::UIManager::CreateRoot();
    // The consents outlive the scenes: the start-up asks for them, the lobby's settings too.
    managers->AddComponent<game::lobby::MenuAgreement>();
    // Videos need a screen: a headless run keeps the stand-in that counts every rewarded video
    // as watched, and goes back to the lobby without interstitials.
    if (!engine::platform::App::headless()) {
        game::ads::AdsManager::service = managers->AddComponent<game::ads::HouseVideo>();
        managers->AddComponent<game::ads::AdsManager>();
    }
}

void WireSubsystems() {
    using game::flow::FlowHooks;
    using namespace game::level;
    using namespace game::player;
    FlowHooks::touchSteeringOff = [] {
        if (ControlManager::Instance) ControlManager::Instance->TouchSystem(false);
    };
    FlowHooks::clearRestoreLists = [] {
        RestoreManager::Restart();
        RestoreManager::Remove();
    };
    FlowHooks::hasLevelDriver = [] { return IngameFlow::Instance != nullptr; };
    FlowHooks::prepareLevel = [] {
        Snapshot::ResetStart();
        LevelUI::ResetRunGifts();
        GameInfo::UpdateInfo();
    };
    FlowHooks::prepareLobby = [] {
        // The chests' timers first: a chest that ran out is ready when the lobby offers its hint.
        game::economy::ChestsManager::PrepareChestData();
        game::economy::ChestsManager::FinishTimers(game::core::TimeManager::OfflineTime());
        game::lobby::PrepareLobby();
        // The statistics' leaderboards first, then the achievements; both wait for a sign-in.
        game::level::PlayerStat::ReportStatData();
        game::economy::AchieveManager::UpdateAchievements();
    };
    FlowHooks::applyQuality = [] {
        if (CameraManager::Instance) CameraManager::Instance->UpdateQuality();
    };
    FlowHooks::selectBloomPreset = [](int preset) {
        if (CameraManager::Instance) CameraManager::Instance->UpdateBloomData(preset);
    };
    // The chest timers are compared with the trusted clock once it is known, so a chest whose
    // time ran out while the game was closed is ready as soon as the clock syncs.
    game::core::TimeManager::timeDependentItems.Add([] {
        game::economy::ChestsManager::PrepareChestData();
        game::economy::ChestsManager::FinishTimers(game::core::TimeManager::OfflineTime());
    });
    FlowHooks::flareTakesCamera = [] {
        if (game::track::FlareObject::Instance) game::track::FlareObject::Instance->UpdateCamera();
    };
    FlowHooks::physicsBounds = [] {
        const auto box = game::track::PhysicBounds::Bounds();
        return std::pair{box.min, box.max};
    };
    FlowHooks::showAgreement = [] {
        if (game::lobby::MenuAgreement::Instance) game::lobby::MenuAgreement::Instance->Show(true);
    };
    FlowHooks::toLobby = game::ads::AdsManager::StartSimpleAD;
    FlowHooks::startGameServices = [](bool signIn) {
        using game::services::ServiceManager;
        if (!ServiceManager::Instance) return;
        ServiceManager::Instance->InitializeServices();
        if (signIn) ServiceManager::Instance->GameServiceLogin(true);
    };
    game::lobby::MenuSettings::gameServiceLogin = [] {
        using game::services::ServiceManager;
        if (ServiceManager::Instance && ServiceManager::Instance->Enabled())
            ServiceManager::Instance->GameServiceLogin(false);
        else
            engine::core::log::Info("Game services: no server is set up for this game");
    };
    // A cloud copy loaded in place of the record takes effect at the next start.
    game::services::ServiceManager::quitApplication = [] { engine::platform::App::Quit(0); };
    FlowHooks::playMusic = [](int track) {
        if (game::audio::MusicManager::Instance)
            game::audio::MusicManager::Instance->ChangeMusic(track);
    };
}

bool LoadSettings(const std::string& configFile) {
    using engine::platform::Settings;
    const auto own = engine::platform::Paths::DataDir() / "settings.json";
    if (!configFile.empty()) {
        if (!Settings::Load(configFile)) return false;
    } else if (std::filesystem::exists(own) && !Settings::Load(own.string())) {
        return false;
    }
    game::player::Controls::Load();
    return true;
}

}  // namespace sledge_app
