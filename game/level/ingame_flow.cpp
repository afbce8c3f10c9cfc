/*
 * Drives a level run from placing the sledge at a start marker to the results, and back again on a
 * restart. Start defers Prepare, which gathers the checkpoints and goes on to the intro, the
 * pre-run screen or straight to StartPosition; Begin then starts the ride and brings in the
 * interface on timers. Checkpoint and finish triggers and the player's reports come back to the
 * driver, where isFinished lets a run end once. The start marker is an index into startPositions
 * kept in IngameRecord, so a restart must settle that record before StartPosition reads it.
 */
#include "game/level/ingame_flow.h"

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/abilities/player_abil.h"
#include "game/audio/sound_ids.h"
#include "game/core/analytics.h"
#include "game/core/need.h"
#include "game/core/record_values.h"
#include "game/economy/lives_manager.h"
#include "game/economy/lives_ui.h"
#include "game/flow/flow_hooks.h"
#include "game/flow/scenes_manager.h"
#include "game/level/endless_mode.h"
#include "game/level/game_info.h"
#include "game/level/game_restart.h"
#include "game/level/game_results.h"
#include "game/level/ingame_type.h"
#include "game/level/ingame_type_check.h"
#include "game/level/level_ui.h"
#include "game/level/lobby_hooks.h"
#include "game/level/player_progress.h"
#include "game/level/restore_manager.h"
#include "game/player/camera_manager.h"
#include "game/player/control_manager.h"
#include "game/player/fx.h"
#include "game/player/player_flow.h"
#include "game/player/player_skin.h"

namespace game::level {

using namespace engine::core;
using core::IngameRecord;
using core::PlayerRecord;
using game::abilities::PlayerAbil;
using player::CameraManager;
using player::ControlManager;
using player::PlayerFlow;
using player::PlayerSkinUpdate;

namespace {
// These statics outlive the scene's objects, and several hold raw pointers to them, so they are
// emptied together.
OnReset g_reset([] {
    IngameFlow::Instance = nullptr;
    IngameFlow::startPositions.clear();
    IngameFlow::position = 0;
    IngameFlow::isFinished = IngameFlow::isTraining = IngameFlow::showAddLife = false;
    IngameFlow::spawnPlayer = nullptr;
    IngameFlow::crashCount = 0;
    Finish::Instance = nullptr;
    Finish::prt = nullptr;
    Finish::thisPos = glm::vec3(0);
});

// Starts the named cut and then moves the camera onto the player's position and rotation. The cut
// still starts when either transform is missing; only the move is skipped.
void CameraCutAtPlayer(const char* cut) {
    if (auto* cam = core::Need<CameraManager>()) {
        cam->activateCutScene(cut);
        if (PlayerFlow::PlayerTransform && CameraManager::ThisTransform)
            CameraManager::ThisTransform->SetPositionAndRotation(
                PlayerFlow::PlayerTransform->position(), PlayerFlow::PlayerTransform->rotation());
    }
}
}  // namespace

// The tag may sit on the collider's own object or on the body it belongs to, so an untagged child
// collider of the sledge also counts as the player.
bool IsPlayer(engine::physics::Collider& other) {
    auto* rb = other.attachedRigidbody();
    return other.gameObject().CompareTag("Player") || (rb && rb->gameObject().CompareTag("Player"));
}

// ---- markers -----------------------------------------------------------------------------

void Checkpoint::Awake() {
    if (!sphereCollider) sphereCollider = GetComponent<engine::physics::SphereCollider>();
}

void Checkpoint::OnDestroy() {
    // The driver's list holds raw pointers, so a marker removes itself before it goes. Markers
    // after it move down by one index.
    std::erase(IngameFlow::startPositions, this);
}

// Undoes what OnTriggerEnter did to the collider and the effect, so the marker can be passed
// again. isLast is left alone; ResetLastCheckpoint clears it at the next pass.
void Checkpoint::RestartCheckpoint() {
    if (!sphereCollider) return;
    sphereCollider->SetEnabled(true);
    player::fx::SetSimulationSpeed(prt, 1);
    player::fx::Play(prt);
}

void Checkpoint::OnTriggerEnter(engine::physics::Collider& other) {
    // The collider doubles as the "not passed yet" flag: the first contact disables it, and a
    // further collider of the same sledge stops here.
    if (!sphereCollider || !sphereCollider->enabled() || !IsPlayer(other)) return;
    sphereCollider->SetEnabled(false);
    // No new particles appear and the remaining ones run out at ten times the speed, so the marker
    // fades quickly.
    player::fx::SetSimulationSpeed(prt, 10);
    player::fx::StopEmitting(prt);
    if (auto* flow = core::Need<IngameFlow>()) {
        // The order is fixed: clear the flag on all markers, set it on this one, then let
        // SetCheckpoint look for it. Without the clearing, an earlier marker would still be
        // flagged and be recorded as well.
        flow->ResetLastCheckpoint();
        isLast = true;
        flow->SetCheckpoint();
    }
    log::Info("Checkpoint {} passed at {:.1f} s (frame {})", IngameRecord::StartPos(), Time::time,
              Time::frameCount);
    if (auto* p = core::Need<PlayerFlow>()) p->PlayParticleCheckpoint();
    if (auto* cam = core::Need<CameraManager>())
        cam->ShowMessage(player::CameraMessage::checkpoint);
    player::fx::PlayItemSound(audio::ItemSound::kCheckpoint);
}

void Finish::Awake() {
    // Only the played part's line wakes up; the other parts' lines stay asleep.
    Instance = this;
    // The effect is shared through a static beside Instance; OnDestroy clears both only while this
    // line is still the registered one.
    prt = effect;
}

void Finish::Start() {
    thisPos = transform().position();
}

void Finish::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    prt = nullptr;
}

void Finish::Activate(bool on) {
    if (on)
        player::fx::Play(prt);
    else
        player::fx::StopEmitting(prt);
}

void Finish::OnTriggerEnter(engine::physics::Collider& other) {
    // isFinished is set inside PlayerFinish, so a second collider crossing the line is ignored, as
    // is a sledge that slides over it after the run has ended.
    if (!IsPlayer(other) || IngameFlow::isFinished) return;
    if (auto* flow = core::Need<IngameFlow>()) flow->PlayerFinish();
    player::fx::PlayItemSound(audio::ItemSound::kCheckpoint);
    player::fx::SetSimulationSpeed(prt, 10);
    player::fx::StopEmitting(prt);
    if (auto* p = core::Need<PlayerFlow>()) p->PlayParticleFinish();
}

// ---- the level driver --------------------------------------------------------------------

void IngameFlow::Awake() {
    Instance = this;
    // Registers the driver as the receiver of the player's reports, such as OnCrash, OnLanded and
    // OnOutOfTrack.
    PlayerFlow::owner = this;
}

void IngameFlow::OnDestroy() {
    // The list is static and would otherwise keep pointers to this level's markers into the next
    // one.
    startPositions.clear();
    if (Instance == this) Instance = nullptr;
    if (PlayerFlow::owner == this) PlayerFlow::owner = nullptr;
}

void IngameFlow::Start() {
    economy::LivesManager::Prepare();  // the cached counts, for a run that starts without a refill
    // The hook runs before the lines that look for the player's components, so a player it creates
    // can be found by them.
    if (spawnPlayer) spawnPlayer(&transform());
    if (auto* skin = core::Need<PlayerSkinUpdate>()) skin->EquipItems();
    if (auto* p = core::Need<PlayerFlow>()) {
        p->UpdatePlayerSkin();
        p->UpdateControlType();
    }
    if (auto* cam = core::Need<CameraManager>()) cam->UpdateControlType();
    if (IngameType::Instance) IngameType::Instance->Prepare();
    // Deferred by 0.1 s, so markers are gathered and the player is placed only after this Start
    // has returned.
    Invoke("Prepare", 0.1, [this] { Prepare(); });
}

// Sets the record back to the first marker and arms every checkpoint again. Works on the current
// list, so Prepare has to gather the markers first.
void IngameFlow::ResetStartPosition() {
    IngameRecord::SetStartPos(0);
    for (Checkpoint* c : startPositions) c->RestartCheckpoint();
}

void IngameFlow::Prepare() {
    isTraining = false;
    // The order in which the markers are found defines their index: 0 is the start, and the index
    // of a passed one is what the record stores.
    startPositions = gameObject().GetComponentsInChildren<Checkpoint>();
    ResetStartPosition();
    if (auto* progress = core::Need<PlayerProgress>()) progress->Prepare();
    // The intro runs only at stage 0 and in the training scene. If no IntroFlow is present, the
    // level goes on like any other.
    const bool intro = PlayerRecord::IntroStage() == 0 && gameObject().scene() &&
                       gameObject().scene()->name() == "lvl_training";
    if (intro && IntroFlow::Instance) {
        isTraining = true;
        position = IngameRecord::StartPos();
        PlaceAt(position);
        IntroFlow::Instance->showIntro();
        return;
    }
    // The pre-run screen appears only when the level was entered from the menu scene; entered any
    // other way, the ride starts at once.
    const auto* loader = flow::ScenesManager::Instance;
    if (PreRunScreen::Instance && loader && loader->fromScene == "menu_scene")
        Lobby();
    else
        StartPosition();
}

void IngameFlow::PlaceAt(int marker) {
    if (startPositions.empty()) return;
    // An index outside the list is clamped: with 3 markers, 5 becomes 2 and -1 becomes 0. The
    // empty list is handled above, as clamp needs an upper bound that is not below the lower one.
    const Transform& m =
        startPositions[std::clamp(marker, 0, static_cast<int>(startPositions.size()) - 1)]
            ->transform();
    if (CameraManager::ThisTransform)
        CameraManager::ThisTransform->SetPositionAndRotation(m.position(), m.rotation());
    if (auto* p = core::Need<PlayerFlow>()) {
        // The sledge is set 0.1 above the marker. Body and transform both get the same pose, so
        // physics and scene agree from the first step.
        const glm::vec3 pos = m.position() + glm::vec3(0, 0.1f, 0);
        if (auto* rb = p->body()) {
            rb->SetPosition(pos);
            rb->SetRotation(m.rotation());
        }
        p->transform().SetPositionAndRotation(pos, m.rotation());
    }
    if (auto* progress = core::Need<PlayerProgress>())
        progress->isNewPos = true;  // see RestorePlayer
}

// Puts the sledge at the recorded marker and rides. Placing and restoring come before Begin, which
// sets the sledge moving.
void IngameFlow::StartPosition() {
    HideUI();
    position = IngameRecord::StartPos();
    PlaceAt(position);
    if (auto* skin = core::Need<PlayerSkinUpdate>()) skin->UnhideSledge();
    RestoreManager::Restore();
    economy::LivesManager::RestoreLives();
    Begin();
}

// Does the same placing as StartPosition but leaves the sledge waiting, with touch steering off
// and the interface's events on. Lives are not restored here.
void IngameFlow::Lobby() {
    HideUI();
    position = IngameRecord::StartPos();
    PlaceAt(position);
    RestoreManager::Restore();
    if (auto* control = core::Need<ControlManager>()) {
        control->TouchSystem(false);
        control->EventSystem(true);
    }
    if (auto* p = core::Need<PlayerFlow>()) p->PlayerLobby();
    if (auto* skin = core::Need<PlayerSkinUpdate>()) {
        skin->UnhideSledge();
        skin->SetLobbyPlayerPos();
    }
    // Without a pre-run screen the ride begins directly, since nothing else here would start it.
    if (PreRunScreen::Instance)
        PreRunScreen::Instance->Show();
    else
        Begin();
}

void IngameFlow::ToMenu() {
    LevelUI::PlayMusic(0);
    // An installed hook replaces loading the scene altogether; the loader is only the fallback.
    if (flow::FlowHooks::toLobby)
        flow::FlowHooks::toLobby();
    else if (auto* loader = core::Need<flow::ScenesManager>())
        loader->loadScene("menu_scene");
}

void IngameFlow::Begin() {
    // From here on a break or a finish counts again; both return early while the flag is set.
    isFinished = false;
    if (auto* control = core::Need<ControlManager>()) control->EventSystem(false);
    position = IngameRecord::StartPos();
    LevelUI::ShowGiftsCounter();
    if (auto* skin = core::Need<PlayerSkinUpdate>())
        skin->SetGamePlayerPos(PlayerFlow::Instance ? PlayerFlow::Instance->SledgeID() : 0);
    // The "Start" cut is held for 0.25 s and then released to the game view. The callback looks
    // the camera up again, since it runs later.
    if (auto* cam = core::Need<CameraManager>()) {
        cam->activateCutScene("Start");
        Invoke("CameraGameView", 0.25, [] {
            if (auto* cam = core::Need<CameraManager>()) cam->deactivateCutScene();
        });
    }
    if (auto* p = core::Need<PlayerFlow>()) {
        p->RevertBackCollisionDetection();
        p->SetClearPath();
        p->startMove();
    }
    if (auto* snapshot = core::Need<player::Snapshot>()) snapshot->TakeScreenshotStart();
    // The training run has neither a level type nor abilities to start; ResumeAfterBreak makes the
    // same exception.
    if (!isTraining) {
        if (IngameType::Instance) IngameType::Instance->Begin();
        if (PlayerAbil::Instance) PlayerAbil::Instance->Begin();
    }
    if (!GameInfo::IsCup()) LevelUI::ShowGameInfo();
    onBegin();
    // The controls follow after 2.5 s and the rest of the interface 2 s later, about 4.5 s into
    // the run.
    Invoke("BeginUI", 2.5, [this] { BeginUI(); });
}

void IngameFlow::BeginUI() {
    // 0 means that no control scheme is chosen yet. The question is shown and the chain ends here,
    // without BeginUISecond being scheduled.
    if (ControlManager::ControlSystem == 0) {
        if (MenuHelp::Instance) {
            MenuHelp::Instance->ShowControlChoice();
            return;
        }
        // No hints overlay to ask with: ride with the buttons, the desktop's natural scheme.
        if (auto* control = core::Need<ControlManager>()) control->SetControl(1);
    }
    LevelUI::ShowControls();
    if (auto* control = core::Need<ControlManager>()) control->TouchSystem(true);
    Invoke("BeginUISecond", 2, [this] { BeginUISecond(); });
}

// Normally the last timed step of the start, but ResumeAfterBreak calls it directly to bring the
// interface back without the wait.
void IngameFlow::BeginUISecond() {
    LevelUI::ShowRunInterface();
    if (IngameType::Instance) IngameType::Instance->ShowInterface();
    if (auto* lives = core::Need<economy::LivesUI>()) lives->UpdateLives();
    if (auto* progress = core::Need<PlayerProgress>()) progress->Begin();
    if (PlayerAbil::Instance) PlayerAbil::Instance->ShowAbil();
}

void IngameFlow::HideUI() {
    // A run that ends within the 2 s wait would otherwise have its interface appear after it was
    // hidden.
    CancelInvoke("BeginUISecond");
    if (auto* progress = core::Need<PlayerProgress>()) progress->Stop();
    LevelUI::HideRunInterface();
    if (IngameType::Instance) IngameType::Instance->HideInterface();
    if (auto* lives = core::Need<economy::LivesUI>()) lives->Hide();
    if (PlayerAbil::Instance) PlayerAbil::Instance->HideUI();
}

void IngameFlow::ResetLastCheckpoint() {
    for (Checkpoint* c : startPositions) c->isLast = false;
}

void IngameFlow::SetCheckpoint() {
    // Index 0 is left out because it is the start and not a passed checkpoint. The loop does not
    // stop at a match, so it relies on at most one marker being flagged. The index is recorded
    // first, then the other systems store their state for this point.
    for (int i = static_cast<int>(startPositions.size()) - 1; i >= 1; --i) {
        if (!startPositions[i]->isLast) continue;
        IngameRecord::SetStartPos(i);
        if (auto* snapshot = core::Need<player::Snapshot>()) snapshot->TakeScreenshotPoint();
        RestoreManager::Mark();
        if (IngameType::Instance) IngameType::Instance->SetCheckpoint();
        if (PlayerAbil::Instance) PlayerAbil::Instance->SetCheckpoint();
    }
}

void IngameFlow::PlayerBreak(bool isCollision) {
    ++crashCount;
    // With lives left, a collision puts the player back and the run goes on, while a break without
    // a collision is only counted. OnCrash deducts before calling, so a crash that brings the
    // count to 0 ends the run.
    if (economy::LivesManager::lives <= 0) {
        GameResults::SetResult(false, GameResults::ResultStatus::fail);
        PlayerBreakAction();
        // The scene number is padded to two digits, so level 7 is logged as "scene_07".
        if (!GameInfo::IsCup())
            core::Analytics::LogEvent("GameFail", fmt::format("scene_{:02}", GameInfo::LvlNo()),
                                      int64_t{GameInfo::Difficult()});
    } else if (isCollision) {
        if (auto* p = core::Need<PlayerFlow>()) p->RestorePlayer();
    }
}

void IngameFlow::PlayerBreakAction() {
    if (isFinished) return;  // one end per run, so the results come once
    isFinished = true;
    if (auto* control = core::Need<ControlManager>()) control->TouchSystem(false);
    CameraCutAtPlayer("Break");
    if (auto* p = core::Need<PlayerFlow>()) p->PlayerBreak();
    if (IngameType::Instance) IngameType::Instance->Break();
    HideUI();
    if (PlayerAbil::Instance) PlayerAbil::Instance->HideAbil();
    // Leaves 1.5 s for the break to be seen. The name is what ResumeAfterBreak uses to cancel the
    // call.
    Invoke("ShowResults", 1.5, [this] { ShowResults(); });
}

void IngameFlow::PlayerFinish() {
    if (isFinished) return;
    isFinished = true;
    // Success is recorded only if the level has no type or its goal is met; otherwise the outcome
    // held by GameResults is left as it stands.
    if (!IngameType::Instance || IngameType::Instance->isTypeDone())
        GameResults::SetResult(true, GameResults::ResultStatus::unknown);
    if (auto* control = core::Need<ControlManager>()) control->TouchSystem(false);
    CameraCutAtPlayer("Break");
    if (auto* p = core::Need<PlayerFlow>()) p->PlayerFinish();
    if (PlayerAbil::Instance) PlayerAbil::Instance->HideAbil();
    // Makes ShowResults skip the extra-life offer, which is only for runs that ended in a break.
    showAddLife = true;
    HideUI();
    Invoke("ShowResults", 1.5, [this] { ShowResults(); });
}

// A set showAddLife means the offer is over or does not apply. After a first break it is false, so
// the offer comes up and sets it; the next call goes to the results and clears it for the
// following run.
void IngameFlow::ShowResults() {
    if (showAddLife || !GameLifeBonus::Instance) {
        showAddLife = false;
        if (auto* results = core::Need<GameResults>()) results->Show();
        return;
    }
    showAddLife = true;
    if (auto* control = core::Need<ControlManager>()) control->EventSystem(true);
    GameLifeBonus::Instance->Show();
}

// Takes back what PlayerBreakAction did and lets the same run go on. showAddLife stays as it is,
// so after an accepted offer the next break leads straight to the results.
void IngameFlow::ResumeAfterBreak() {
    CancelInvoke("ShowResults");
    if (auto* p = core::Need<PlayerFlow>()) {
        p->Restart();
        p->RestorePlayer();
    }
    if (auto* skin = core::Need<PlayerSkinUpdate>()) {
        skin->UnhideSledge();
        skin->SetGamePlayerPos(PlayerFlow::Instance ? PlayerFlow::Instance->SledgeID() : 0);
    }
    isFinished = false;
    if (auto* control = core::Need<ControlManager>()) {
        control->TouchSystem(true);
        control->EventSystem(false);
    }
    // Called directly, because the player is already riding and needs no introduction to the
    // controls.
    BeginUISecond();
    if (!isTraining) {
        if (IngameType::Instance) IngameType::Instance->Begin();
        if (PlayerAbil::Instance) PlayerAbil::Instance->Begin();
    }
}

void IngameFlow::Restart() {
    position = IngameRecord::StartPos();
    // With no checkpoint passed there is nothing to choose, so the level starts over. A recorded
    // index of 2, for example, brings up the choice instead.
    if (position <= 0 || !GameRestart::Instance)
        RestartStart();
    else
        GameRestart::Instance->Show();
}

// Starts the level over from the first marker. Everything that remembers a checkpoint is reset
// before RestartAction, because StartPosition places and restores from those records.
void IngameFlow::RestartStart() {
    LevelUI::UnpauseAudio();
    RestoreManager::Restart();
    ResetStartPosition();
    GameInfo::UpdateInfo();
    if (IngameType::Instance) IngameType::Instance->PrepareType();
    if (PlayerAbil::Instance) PlayerAbil::Instance->RestartStart();
    // A cup run also starts its endless track and the distance measure afresh.
    if (GameInfo::IsCup()) {
        if (EndlessMode::Instance) EndlessMode::Instance->Reset();
        if (auto* progress = core::Need<PlayerProgress>()) {
            progress->Reset();
            progress->Prepare();
        }
    }
    RestartAction();
}

// The part shared by both kinds of restart. It leaves the recorded marker alone, so calling it
// without RestartStart resumes at the last checkpoint. Type and abilities get their stored state
// back before StartPosition, which ends in their Begin.
void IngameFlow::RestartAction() {
    LevelUI::ResetRunGifts();
    if (auto* p = core::Need<PlayerFlow>()) p->Restart();
    if (IngameType::Instance) IngameType::Instance->UpdateToLastPoint();
    if (PlayerAbil::Instance) PlayerAbil::Instance->RestoreCheckpoint();
    StartPosition();
    LevelUI::HideLoadScreen();
    // Returns to normal speed, whatever time scale the restart began with.
    Time::timeScale = 1;
    LevelUI::PlayMusic(1);
}

// ---- what the player reports -------------------------------------------------------------

void IngameFlow::OnCrash() {
    // The deduction must come first, since PlayerBreak reads the remaining lives to decide whether
    // the run is over.
    economy::LivesManager::DeductLive();
    if (auto* lives = core::Need<economy::LivesUI>()) lives->DeductLive();
    PlayerBreak(true);
}

void IngameFlow::OnLanded(float airTime) {
    // Whole seconds only: 2.9 s in the air adds 2, and anything under a second adds nothing.
    if (airTime >= 1) PlayerStat::FlyCount(static_cast<int>(airTime));
}

void IngameFlow::OnSpeedProtection() {
    if (MenuHelp::Instance) MenuHelp::Instance->ShowSpeedProtect();
}

void IngameFlow::OnRewind() {
    if (IngameTypeCheck::Instance) IngameTypeCheck::Instance->RestorePlayer();
}

// A jump along the track can put the sledge behind the last path point it passed: the track
// measure starts over from the start point.
void IngameFlow::OnRepositioned() {
    if (auto* progress = core::Need<PlayerProgress>()) progress->isNewPos = true;
}

// Leaving the track ends the run whatever lives are left and deducts none. A player who is already
// broken is ignored, so the recorded status is not replaced.
void IngameFlow::OnOutOfTrack() {
    if (!PlayerFlow::Instance || PlayerFlow::isPlayerBreak) return;
    GameResults::SetResult(false, GameResults::ResultStatus::road_out);
    PlayerBreakAction();
}

// Clamps like PlaceAt and gives null when there are no markers. It follows `position`, which a
// checkpoint passed during the ride does not change, so it stays at the marker this ride began
// from.
const Transform* IngameFlow::StartMarker() const {
    if (startPositions.empty()) return nullptr;
    return &startPositions[std::clamp(position, 0, static_cast<int>(startPositions.size()) - 1)]
                ->transform();
}

player::RunOwner::Level IngameFlow::RunLevel() const {
    return {.difficulty = GameInfo::Difficult(), .isCup = GameInfo::IsCup()};
}

// Keeps the list's order, so entry i is the place of the marker the record calls i.
std::vector<glm::vec3> IngameFlow::GetCheckPos() const {
    std::vector<glm::vec3> out;
    for (Checkpoint* c : startPositions) out.push_back(c->transform().position());
    return out;
}

}  // namespace game::level
