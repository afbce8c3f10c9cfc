/*
 * Runs the gates as a chain driven by currentCheckpoint, the index of the gate to pass next.
 * Prepare collects the gates and switches them off, Begin opens the current one, and each pass
 * closes it and opens the next until the finish line is turned on. Entering the approach volume
 * starts a delayed miss on the gate itself, which passing or closing the gate cancels. The arrow
 * reads the same index through CurrentGate.
 */
#include "game/level/ingame_type_check.h"

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "game/audio/sound_ids.h"
#include "game/core/need.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/player/camera_manager.h"
#include "game/player/fx.h"
#include "game/player/player_flow.h"

namespace game::level {

using namespace engine::core;
using player::PlayerFlow;

namespace {
OnReset g_reset([] {
    IngameTypeCheck::Instance = nullptr;
    IngameTypeCheckArrow::thisTransform = nullptr;
});

constexpr float kArrowHeight = 1.7f, kArrowLead = 2.5f;  // over the sledge, a little ahead
}  // namespace

// ---- the mode ------------------------------------------------------------------------------

void IngameTypeCheck::Awake() {
    mesh_arrow = gameObject().FindChild("IngameTypeCheckArrow");
}

// Only the played variant's mode is reachable: the parts and modes not chosen are off.
void IngameTypeCheck::OnEnable() {
    Instance = this;
}

void IngameTypeCheck::OnDisable() {
    if (Instance == this) Instance = nullptr;
}

// With 5 gates, 0 to 4 name a gate; 5 (all passed) and 999 (not started) both give null, so
// callers that must tell these apart use Passed or kNotStarted.
IngameTypeCheckItem* IngameTypeCheck::CurrentGate() const {
    if (currentCheckpoint < 0 || currentCheckpoint >= static_cast<int>(checkPoints.size()))
        return nullptr;
    return checkPoints[currentCheckpoint];
}

int IngameTypeCheck::Passed() const {
    return currentCheckpoint == kNotStarted
               ? 0
               : std::min(currentCheckpoint, static_cast<int>(checkPoints.size()));
}

void IngameTypeCheck::ShowArrow(bool on) {
    if (mesh_arrow) mesh_arrow->SetActive(on);
}

void IngameTypeCheck::Prepare() {
    ShowArrow(false);
    if (checkPoints.empty()) {  // the chosen difficulty's gates, all off until the run begins
        checkPoints = gameObject().GetComponentsInChildren<IngameTypeCheckItem>();
        for (IngameTypeCheckItem* gate : checkPoints) gate->Activate(false);
    }
    if (currentCheckpoint == kNotStarted) return;
    // The gate has to be closed before the index is reset, because CurrentGate finds it by that
    // index.
    if (IngameTypeCheckItem* gate = CurrentGate()) gate->Activate(false);
    currentCheckpoint = kNotStarted;
}

void IngameTypeCheck::Begin() {
    // Only the not-started mark becomes gate 0. An index restored from a checkpoint is kept: 3 of
    // 5 goes on with the fourth gate, and 5 of 5 leaves no gate and opens the finish at once.
    if (currentCheckpoint == kNotStarted) currentCheckpoint = 0;
    Finish::Activate(false);
    IngameTypeCheckItem* gate = CurrentGate();
    if (gate) gate->Activate(true);
    ShowArrow(gate != nullptr);
    if (!gate) Finish::Activate(true);  // every gate was passed before the checkpoint
}

void IngameTypeCheck::NextCheckpoint() {
    ++currentCheckpoint;
    if (IngameTypeCheckItem* gate = CurrentGate()) {
        gate->Activate(true);
        return;
    }
    ShowArrow(false);
    Finish::Activate(true);
}

void IngameTypeCheck::MissCheckpoint() {
    // The miss is a delayed call, so it can fire after the player has already broken or finished;
    // it must not replace that outcome.
    if (PlayerFlow::isPlayerBreak || IngameFlow::isFinished) return;
    log::Info("Gate {} missed at {:.1f} s", currentCheckpoint, Time::time);
    GameResults::SetResult(false, GameResults::ResultStatus::check);
    if (auto* flow = core::Need<IngameFlow>()) flow->PlayerBreakAction();
}

void IngameTypeCheck::RestorePlayer() {
    IngameTypeCheckItem* gate = CurrentGate();
    // Only a gate whose clock is already running gets the longer time; otherwise the clock waits
    // for Approach.
    if (gate && gate->isCheck) gate->ScheduleMiss(kMissTimeRestored);
}

void IngameTypeCheck::Break() {
    ShowArrow(false);
    if (IngameTypeCheckItem* gate = CurrentGate()) gate->Activate(false);
}

// With 5 gates, an index of 4 fails the run and 5 passes it. An index still at 999 counts as 0
// passed, not as all of them.
bool IngameTypeCheck::FinishType() {
    ShowArrow(false);
    if (Passed() >= static_cast<int>(checkPoints.size())) return true;
    GameResults::SetResult(false, GameResults::ResultStatus::check);
    return false;
}

// ---- a gate --------------------------------------------------------------------------------

void IngameTypeCheckItem::Activate(bool on) {
    if (coll) coll->SetEnabled(on);
    if (coll_trigger) coll_trigger->SetEnabled(on);
    // Clearing the flag and the pending miss in both directions lets a reopened gate start a fresh
    // clock on the next approach.
    isCheck = false;
    CancelInvoke("MissCheckpoint");
    player::fx::SetSimulationSpeed(prt, on ? 1 : 10);
    if (on)
        player::fx::Play(prt);
    else
        player::fx::StopEmitting(prt);
}

void IngameTypeCheckItem::ScheduleMiss(double seconds) {
    // Keeps a single miss pending: after a rewind the 11 s replace what was left of the 3 s
    // instead of running beside it.
    CancelInvoke("MissCheckpoint");
    Invoke("MissCheckpoint", seconds, [] {
        if (IngameTypeCheck::Instance) IngameTypeCheck::Instance->MissCheckpoint();
    });
}

void IngameTypeCheckItem::Approach() {
    // The first entry sets the clock; leaving the volume and coming back doesn't extend it.
    if (isCheck) return;
    isCheck = true;
    const bool grace = PlayerFlow::Instance && PlayerFlow::Instance->IsSaveMode();
    ScheduleMiss(grace ? IngameTypeCheck::kMissTimeSaveMode : IngameTypeCheck::kMissTime);
}

void IngameTypeCheckItem::OnTriggerEnter(engine::physics::Collider& other) {
    if (!coll || !coll->enabled() || !IsPlayer(other)) return;
    // Closing the gate first cancels its miss and disables coll, so a second collider of the
    // sledge stops at the check above and can't advance the index twice. It also has to precede
    // NextCheckpoint, which opens the following gate.
    Activate(false);
    if (auto* p = core::Need<PlayerFlow>()) p->PlayParticleCheck();
    if (IngameTypeCheck::Instance) IngameTypeCheck::Instance->NextCheckpoint();
    if (auto* cam = core::Need<player::CameraManager>())
        cam->ShowMessage(player::CameraMessage::check);
    player::fx::PlayItemSound(Random::Range(
        audio::ItemSound::kCheck, audio::ItemSound::kCheck + audio::ItemSound::kVariants));
}

void IngameTypeCheckTrigger::OnTriggerEnter(engine::physics::Collider& other) {
    // Only the sledge starts the clock: a snowball rolling through must not cost the run.
    if (item && item->coll_trigger && item->coll_trigger->enabled() && IsPlayer(other))
        item->Approach();
}

void IngameTypeCheckArrow::Awake() {
    thisTransform = &transform();
}

void IngameTypeCheckArrow::OnDestroy() {
    if (thisTransform == &transform()) thisTransform = nullptr;
}

void IngameTypeCheckArrow::LateUpdate() {
    const Transform* player = PlayerFlow::PlayerTransform;
    IngameTypeCheckItem* gate =
        IngameTypeCheck::Instance ? IngameTypeCheck::Instance->CurrentGate() : nullptr;
    Transform* arrow = &transform();
    if (!player || !gate) return;
    const glm::vec3 forward = player->rotation() * glm::vec3(0, 0, 1);
    const glm::vec3 at = player->position() + glm::vec3(0, kArrowHeight, 0) + forward * kArrowLead;
    glm::vec3 to = gate->transform().position() + glm::vec3(0, 1.5f, 0) - at;
    // Normalizing a vector of almost no length would give an invalid rotation, so the arrow keeps
    // its last pose.
    if (glm::length(to) < 1e-3f) return;
    // The arrow's cone points up its own axis: turn that axis onto the gate.
    arrow->SetPositionAndRotation(at, glm::quat(glm::vec3(0, 1, 0), glm::normalize(to)));
}

}  // namespace game::level
