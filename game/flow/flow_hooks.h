#pragma once
// FlowHooks: the seam between the scene flow and the systems it drives but cannot link to
// (steering, the restore lists, the level's own preparation, music, game services, the scene's
// lens flare and physics box). Each slot
// holds the real call where the flow can make it (the screens) and is empty otherwise: an
// empty slot skips its step. The owning module fills its slots once at start-up; they are
// wiring, not state, so an engine reset keeps them.
#include "game/flow/ui_manager.h"

#include <glm/glm.hpp>

#include <functional>
#include <utility>

namespace game::flow {

struct FlowHooks {
    // Shows or hides one screen; by default through UIManager when its registry exists (a
    // headless run may have none).
    static std::function<void(UIManager::id, bool show)> screen;
    // ControlManager::Instance->TouchSystem(false).
    static inline std::function<void()> touchSteeringOff;
    // RestoreManager::Restart(), then RestoreManager::Remove().
    static inline std::function<void()> clearRestoreLists;
    // IngameFlow::Instance != nullptr: the loaded scene is a level.
    static inline std::function<bool()> hasLevelDriver;
    // The level's own side of a level load, in this order: Snapshot::ResetStart(), the lobby
    // timers stopped, LevelUI::ResetRunGifts(), GameInfo::UpdateInfo() and the banner's
    // GameInfoStart UpdateInfo where the banner exists.
    static inline std::function<void()> prepareLevel;
    // The lobby's own side of a lobby load (game::lobby::PrepareLobby): its refreshes, the main
    // screen, the player model's colours and place, the badges, at most one prompt.
    static inline std::function<void()> prepareLobby;
    // MusicManager::Instance->ChangeMusic(track): 0 the lobby's music.
    static inline std::function<void(int track)> playMusic;
    // Shows the agreement screen of a first start (MenuAgreement::Show(true)); it calls
    // StartupScene::Continue once the player accepts.
    static inline std::function<void()> showAgreement;
    // The way from a level back to the lobby (AdsManager::StartSimpleAD: an interstitial when
    // one is due, then "menu_scene"); empty: the lobby scene loads at once.
    static inline std::function<void()> toLobby;
    // Starts the game services; signs in when the player was signed in last time.
    static inline std::function<void(bool signIn)> startGameServices;
    // CameraManager::Instance->UpdateQuality(): the stored quality level and smoothing applied.
    static inline std::function<void()> applyQuality;
    // CameraManager::Instance->UpdateBloomData(preset) where the follow camera exists.
    static inline std::function<void(int preset)> selectBloomPreset;
    // FlareObject::Instance->UpdateCamera() where the loaded scene has a lens flare.
    static inline std::function<void()> flareTakesCamera;
    // PhysicBounds::Bounds() of the loaded scene, as (min, max); min above max when it has none.
    static inline std::function<std::pair<glm::vec3, glm::vec3>()> physicsBounds;
};

}  // namespace game::flow
