#include "game/level/ingame_flow.h"

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/abilities/player_abil.h"
#include "game/audio/sound_ids.h"
#include "game/core/record_values.h"
#include "game/economy/lives_manager.h"
#include "game/economy/lives_ui.h"
#include "game/level/endless_mode.h"
#include "game/level/game_info.h"
#include "game/level/game_results.h"
#include "game/level/ingame_type.h"
#include "game/level/ingame_type_check.h"
#include "game/level/level_ui.h"
#include "game/level/mode_hooks.h"
#include "game/level/player_progress.h"
#include "game/level/restore_manager.h"
#include "game/lobby/menu_help.h"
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

void CameraCutAtPlayer(const char* cut) {
    if (auto* cam = CameraManager::Instance) {
        cam->activateCutScene(cut);
        if (PlayerFlow::PlayerTransform && CameraManager::ThisTransform)
            CameraManager::ThisTransform->SetPositionAndRotation(
                PlayerFlow::PlayerTransform->position(), PlayerFlow::PlayerTransform->rotation());
    }
}
}  // namespace

bool IsPlayer(engine::physics::Collider& other) {
    auto* rb = other.attachedRigidbody();
    return other.gameObject().CompareTag("Player") || (rb && rb->gameObject().CompareTag("Player"));
}

// ---- markers -----------------------------------------------------------------------------

void Checkpoint::Awake() {
    if (!sphereCollider) sphereCollider = GetComponent<engine::physics::SphereCollider>();
}

void Checkpoint::RestartCheckpoint() {
    if (!sphereCollider) return;
    sphereCollider->SetEnabled(true);
    player::fx::SetSimulationSpeed(prt, 1);
    player::fx::Play(prt);
}

void Checkpoint::OnTriggerEnter(engine::physics::Collider& other) {
    if (!sphereCollider || !sphereCollider->enabled() || !IsPlayer(other)) return;
    sphereCollider->SetEnabled(false);
    player::fx::SetSimulationSpeed(prt, 10);
    player::fx::StopEmitting(prt);
    if (auto* flow = IngameFlow::Instance) {
        flow->ResetLastCheckpoint();
        isLast = true;
        flow->SetCheckpoint();
    }
    log::Info("Checkpoint {} passed at {:.1f} s (frame {})", IngameRecord::StartPos(), Time::time,
              Time::frameCount);
    if (PlayerFlow::Instance) PlayerFlow::Instance->PlayParticleCheckpoint();
    if (CameraManager::Instance)
        CameraManager::Instance->ShowMessage(player::CameraMessage::checkpoint);
    player::fx::PlayItemSound(audio::ItemSound::kCheckpoint);
}

void Finish::Awake() {
    // Only the played part's line wakes up; the other parts' lines stay asleep.
    Instance = this;
    prt = effect;
}

void Finish::Start() {
    thisPos = transform().position();
}

void Finish::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Finish::Activate(bool on) {
    if (on)
        player::fx::Play(prt);
    else
        player::fx::StopEmitting(prt);
}

void Finish::OnTriggerEnter(engine::physics::Collider& other) {
    if (!IsPlayer(other) || IngameFlow::isFinished) return;
    if (IngameFlow::Instance) IngameFlow::Instance->PlayerFinish();
    player::fx::PlayItemSound(audio::ItemSound::kCheckpoint);
    player::fx::SetSimulationSpeed(prt, 10);
    player::fx::StopEmitting(prt);
    if (PlayerFlow::Instance) PlayerFlow::Instance->PlayParticleFinish();
}

// ---- the level driver --------------------------------------------------------------------

void IngameFlow::Awake() {
    Instance = this;
    PlayerFlow::owner = this;
}

void IngameFlow::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (PlayerFlow::owner == this) PlayerFlow::owner = nullptr;
}

void IngameFlow::Start() {
    economy::LivesManager::Prepare();  // the cached counts, for a run that starts without a refill
    if (spawnPlayer) spawnPlayer(&transform());
    if (auto* skin = PlayerSkinUpdate::Instance) skin->EquipItems();
    if (auto* p = PlayerFlow::Instance) {
        p->UpdatePlayerSkin();
        p->UpdateControlType();
    }
    if (CameraManager::Instance) CameraManager::Instance->UpdateControlType();
    if (IngameType::Instance) IngameType::Instance->Prepare();
    Invoke("Prepare", 0.1, [this] { Prepare(); });
}

void IngameFlow::ResetStartPosition() {
    IngameRecord::SetStartPos(0);
    for (Checkpoint* c : startPositions) c->RestartCheckpoint();
}

void IngameFlow::Prepare() {
    isTraining = false;
    startPositions = gameObject().GetComponentsInChildren<Checkpoint>();
    ResetStartPosition();
    if (PlayerProgress::Instance) PlayerProgress::Instance->Prepare();
    const bool intro = PlayerRecord::IntroStage() == 0 && gameObject().scene() &&
                       gameObject().scene()->name() == "lvl_training";
    if (intro && IntroFlow::Instance) {
        isTraining = true;
        position = IngameRecord::StartPos();
        PlaceAt(position);
        IntroFlow::Instance->showIntro();
        return;
    }
    StartPosition();
}

void IngameFlow::PlaceAt(int marker) {
    if (startPositions.empty()) return;
    const Transform& m =
        startPositions[std::clamp(marker, 0, static_cast<int>(startPositions.size()) - 1)]
            ->transform();
    if (CameraManager::ThisTransform)
        CameraManager::ThisTransform->SetPositionAndRotation(m.position(), m.rotation());
    if (auto* p = PlayerFlow::Instance) {
        const glm::vec3 pos = m.position() + glm::vec3(0, 0.1f, 0);
        if (auto* rb = p->body()) {
            rb->SetPosition(pos);
            rb->SetRotation(m.rotation());
        }
        p->transform().SetPositionAndRotation(pos, m.rotation());
    }
    if (PlayerProgress::Instance) PlayerProgress::Instance->isNewPos = true;  // see RestorePlayer
}

void IngameFlow::StartPosition() {
    HideUI();
    position = IngameRecord::StartPos();
    PlaceAt(position);
    if (auto* skin = PlayerSkinUpdate::Instance) skin->UnhideSledge();
    RestoreManager::Restore();
    economy::LivesManager::RestoreLives();
    Begin();
}

void IngameFlow::Begin() {
    isFinished = false;
    if (ControlManager::Instance) ControlManager::Instance->EventSystem(false);
    position = IngameRecord::StartPos();
    LevelUI::ShowGiftsCounter();
    if (auto* skin = PlayerSkinUpdate::Instance)
        skin->SetGamePlayerPos(PlayerFlow::Instance ? PlayerFlow::Instance->SledgeID() : 0);
    if (auto* cam = CameraManager::Instance) {
        cam->activateCutScene("Start");
        Invoke("CameraGameView", 0.25, [] {
            if (CameraManager::Instance) CameraManager::Instance->deactivateCutScene();
        });
    }
    if (auto* p = PlayerFlow::Instance) {
        p->RevertBackCollisionDetection();
        p->SetClearPath();
        p->startMove();
    }
    if (player::Snapshot::Instance) player::Snapshot::Instance->TakeScreenshotStart();
    if (!isTraining) {
        if (IngameType::Instance) IngameType::Instance->Begin();
        if (PlayerAbil::Instance) PlayerAbil::Instance->Begin();
    }
    if (!GameInfo::IsCup()) LevelUI::ShowGameInfo();
    Invoke("BeginUI", 2.5, [this] { BeginUI(); });
}

void IngameFlow::BeginUI() {
    if (ControlManager::ControlSystem == 0) {
        if (lobby::MenuHelp::Instance) {
            lobby::MenuHelp::Instance->ShowControlChoice();
            return;
        }
        // No hints overlay to ask with: ride with the buttons, the desktop's natural scheme.
        if (ControlManager::Instance) ControlManager::Instance->SetControl(1);
    }
    LevelUI::ShowControls();
    if (ControlManager::Instance) ControlManager::Instance->TouchSystem(true);
    Invoke("BeginUISecond", 2, [this] { BeginUISecond(); });
}

void IngameFlow::BeginUISecond() {
    LevelUI::ShowRunInterface();
    if (IngameType::Instance) IngameType::Instance->ShowInterface();
    if (economy::LivesUI::Instance) economy::LivesUI::Instance->UpdateLives();
    if (PlayerProgress::Instance) PlayerProgress::Instance->Begin();
    if (PlayerAbil::Instance) PlayerAbil::Instance->ShowAbil();
}

void IngameFlow::HideUI() {
    CancelInvoke("BeginUISecond");
    if (PlayerProgress::Instance) PlayerProgress::Instance->Stop();
    LevelUI::HideRunInterface();
    if (IngameType::Instance) IngameType::Instance->HideInterface();
    if (economy::LivesUI::Instance) economy::LivesUI::Instance->Hide();
    if (PlayerAbil::Instance) PlayerAbil::Instance->HideUI();
}

void IngameFlow::ResetLastCheckpoint() {
    for (Checkpoint* c : startPositions) c->isLast = false;
}

void IngameFlow::SetCheckpoint() {
    for (int i = static_cast<int>(startPositions.size()) - 1; i >= 1; --i) {
        if (!startPositions[i]->isLast) continue;
        IngameRecord::SetStartPos(i);
        if (player::Snapshot::Instance) player::Snapshot::Instance->TakeScreenshotPoint();
        RestoreManager::Mark();
        if (IngameType::Instance) IngameType::Instance->SetCheckpoint();
        if (PlayerAbil::Instance) PlayerAbil::Instance->SetCheckpoint();
    }
}

void IngameFlow::PlayerBreak(bool isCollision) {
    ++crashCount;
    if (economy::LivesManager::lives <= 0) {
        GameResults::SetResult(false, GameResults::ResultStatus::fail);
        PlayerBreakAction();
        if (!GameInfo::IsCup())
            log::Info("analytics: GameFail scene_{}{} = {}", GameInfo::LvlNo() < 10 ? "0" : "",
                      GameInfo::LvlNo(), GameInfo::Difficult());
    } else if (isCollision) {
        if (PlayerFlow::Instance) PlayerFlow::Instance->RestorePlayer();
    }
}

void IngameFlow::PlayerBreakAction() {
    if (isFinished) return;  // one end per run, so the results come once
    isFinished = true;
    if (ControlManager::Instance) ControlManager::Instance->TouchSystem(false);
    CameraCutAtPlayer("Break");
    if (PlayerFlow::Instance) PlayerFlow::Instance->PlayerBreak();
    if (IngameType::Instance) IngameType::Instance->Break();
    HideUI();
    if (PlayerAbil::Instance) PlayerAbil::Instance->HideAbil();
    Invoke("ShowResults", 1.5, [this] { ShowResults(); });
}

void IngameFlow::PlayerFinish() {
    if (isFinished) return;
    isFinished = true;
    if (!IngameType::Instance || IngameType::Instance->isTypeDone())
        GameResults::SetResult(true, GameResults::ResultStatus::unknown);
    if (ControlManager::Instance) ControlManager::Instance->TouchSystem(false);
    CameraCutAtPlayer("Break");
    if (PlayerFlow::Instance) PlayerFlow::Instance->PlayerFinish();
    if (PlayerAbil::Instance) PlayerAbil::Instance->HideAbil();
    showAddLife = true;
    HideUI();
    Invoke("ShowResults", 1.5, [this] { ShowResults(); });
}

void IngameFlow::ShowResults() {
    if (showAddLife || !GameLifeBonus::Instance) {
        showAddLife = false;
        if (GameResults::Instance) GameResults::Instance->Show();
        return;
    }
    showAddLife = true;
    if (ControlManager::Instance) ControlManager::Instance->EventSystem(true);
    GameLifeBonus::Instance->Show();
}

void IngameFlow::Restart() {
    position = IngameRecord::StartPos();
    if (position <= 0 || !GameRestart::Instance)
        RestartStart();
    else
        GameRestart::Instance->Show();
}

void IngameFlow::RestartStart() {
    LevelUI::UnpauseAudio();
    RestoreManager::Restart();
    ResetStartPosition();
    GameInfo::UpdateInfo();
    if (IngameType::Instance) IngameType::Instance->PrepareType();
    if (PlayerAbil::Instance) PlayerAbil::Instance->RestartStart();
    if (GameInfo::IsCup()) {
        if (EndlessMode::Instance) EndlessMode::Instance->Reset();
        if (PlayerProgress::Instance) {
            PlayerProgress::Instance->Reset();
            PlayerProgress::Instance->Prepare();
        }
    }
    RestartAction();
}

void IngameFlow::RestartAction() {
    LevelUI::ResetRunGifts();
    if (PlayerFlow::Instance) PlayerFlow::Instance->Restart();
    if (IngameType::Instance) IngameType::Instance->UpdateToLastPoint();
    if (PlayerAbil::Instance) PlayerAbil::Instance->RestoreCheckpoint();
    StartPosition();
    LevelUI::HideLoadScreen();
    Time::timeScale = 1;
    LevelUI::PlayMusic(1);
}

// ---- what the player reports -------------------------------------------------------------

void IngameFlow::OnCrash() {
    economy::LivesManager::DeductLive();
    if (economy::LivesUI::Instance) economy::LivesUI::Instance->DeductLive();
    PlayerBreak(true);
}

void IngameFlow::OnLanded(float airTime) {
    if (airTime >= 1) PlayerStat::FlyCount(static_cast<int>(airTime));
}

void IngameFlow::OnSpeedProtection() {
    if (lobby::MenuHelp::Instance) lobby::MenuHelp::Instance->ShowSpeedProtect();
}

void IngameFlow::OnRewind() {
    if (IngameTypeCheck::Instance) IngameTypeCheck::Instance->RestorePlayer();
}

// A jump along the track can put the sledge behind the last path point it passed: the track
// measure starts over from the start point.
void IngameFlow::OnRepositioned() {
    if (PlayerProgress::Instance) PlayerProgress::Instance->isNewPos = true;
}

void IngameFlow::OnOutOfTrack() {
    if (!PlayerFlow::Instance || PlayerFlow::isPlayerBreak) return;
    GameResults::SetResult(false, GameResults::ResultStatus::road_out);
    PlayerBreakAction();
}

const Transform* IngameFlow::StartMarker() const {
    if (startPositions.empty()) return nullptr;
    return &startPositions[std::clamp(position, 0, static_cast<int>(startPositions.size()) - 1)]
                ->transform();
}

player::RunOwner::Level IngameFlow::RunLevel() const {
    return {.difficulty = GameInfo::Difficult(), .isCup = GameInfo::IsCup()};
}

std::vector<glm::vec3> IngameFlow::GetCheckPos() const {
    std::vector<glm::vec3> out;
    for (Checkpoint* c : startPositions) out.push_back(c->transform().position());
    return out;
}

}  // namespace game::level
