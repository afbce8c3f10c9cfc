// PlayerFlow, second half: the crash sensor, the recorded path, the rewind with its grace
// period, the final crash with the broken copy, hit effects and the endless mode's teleport.
#include "content/levels/level_builder.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/abilities/equipped_effects.h"
#include "game/abilities/triggered_abilities.h"
#include "game/audio/sound_ids.h"
#include "game/core/need.h"
#include "game/player/camera_manager.h"
#include "game/player/fx.h"
#include "game/player/player_flow.h"
#include "game/player/player_prefab.h"
#include "game/player/player_skin.h"

namespace game::player {

using namespace engine::core;
using engine::physics::Physics;

namespace {
// The pairs that stop colliding during the grace after a rewind.
constexpr int kGracePairs[4][2] = {{kPlayerLayer, content::levels::kLayerBreakable},
                                   {kPlayerLayer, content::levels::kLayerMoving},
                                   {kPlayerLayer, content::levels::kLayerTrap},
                                   {kSensorLayer, content::levels::kLayerTrap}};

// Switches all four pairs together. RestorePlayer passes true and RevertBackCollisionDetection
// passes false, so a pair added to the table is covered by both ends of the grace.
void SetGraceCollisions(bool ignore) {
    for (const auto& p : kGracePairs) Physics::IgnoreLayerCollision(p[0], p[1], ignore);
}

void PlaceCameraAt(const glm::vec3& p, const glm::quat& r) {
    if (CameraManager::ThisTransform) CameraManager::ThisTransform->SetPositionAndRotation(p, r);
}

// After any jump along the track the owner's track measure starts over: it only knows
// distances and would read a jump back as far ahead.
void RemeasureProgress() {
    if (PlayerFlow::owner) PlayerFlow::owner->OnRepositioned();
}
}  // namespace

// The scheduled recording skips poses in the air or after the final crash, so a rewind does not
// pick one of those from it.
void PlayerFlow::RecordPath() {
    if (!isFly && !isPlayerBreak) RecordPathAction();
}

// Both lists grow together, so one index addresses a position and its rotation. PathID is the
// count, one past the newest entry: after the third pose it is 3 while that pose sits at index 2.
void PlayerFlow::RecordPathAction() {
    PlayerPathPos.push_back(transform().position());
    PlayerPathRot.push_back(transform().rotation());
    PathID = static_cast<int>(PlayerPathPos.size());
}

// Cancelling first makes a repeated call restart the 0.15 second delay. The flag is tested when
// the delay ends, not when it starts, so a final crash in between leaves the sensor off.
void PlayerFlow::ActivateBreakTrigger() {
    CancelInvoke("ActivateBreakTriggerDone");
    Invoke("ActivateBreakTriggerDone", 0.15, [this] {
        if (!isPlayerBreak && rig.BreakTrigger) rig.BreakTrigger->SetEnabled(true);
    });
}

void PlayerFlow::OnSensorContact(engine::physics::Collider& other) {
    if (other.isTrigger() || (owner && owner->IsRunOver())) return;
    const glm::vec3 at = transform().position();
    log::Info("Crash into {} at ({:.1f}, {:.1f}, {:.1f}), frame {}", other.gameObject().name(),
              at.x, at.y, at.z, Time::frameCount);
    CancelInvoke("deactivateCutScene");
    CancelInvoke("RevertBackCollisionDetection");
    // setBreak raises isPlayerDown, not the isPlayerBreak that RecordPath tests, so the recording
    // has to be stopped by name here.
    CancelInvoke("RecordPath");
    CollisionBreak();
}

// The sensor goes off before the owner hears of the crash, so further touches do not report the
// same crash again. It comes back through ActivateBreakTrigger.
void PlayerFlow::CollisionBreak() {
    if (rig.BreakTrigger) rig.BreakTrigger->SetEnabled(false);
    setBreak();
    if (owner) owner->OnCrash();
}

void PlayerFlow::setBreak() {
    if (auto* cam = core::Need<CameraManager>()) cam->ShowMessage(CameraMessage::crash);
    isPlayerDown = true;
}

void PlayerFlow::Impact() {
    if (isProtected) {
        fx::Play(rig.particle_protect_impact);
        fx::PlayItemSound(Random::Range(audio::ItemSound::kSpeed,
                                        audio::ItemSound::kSpeed + audio::ItemSound::kVariants));
    }
    // The loss applies with or without protection, and only above impactPower (10), so it cannot
    // bring the value to zero or below: 25 becomes 15, while 10 and 6 stay as they are.
    if (acceleration_current > impactPower) acceleration_current -= impactPower;
}

void PlayerFlow::ImpulseDown() {
    if (Time::timeScale >= 1) fx::Fire(rig.impulseBreak);
}

void PlayerFlow::Impulse() {
    if (Time::timeScale >= 1) fx::Fire(rig.impulseExp);
}

// Puts the sledge back on its recorded path and starts the grace. The pose is chosen from where
// the sledge is now, so that must happen before anything moves it; movement is reset and started
// only once body, transform and camera are at the new place.
void PlayerFlow::RestorePlayer() {
    clearPath = false;
    if (rig.sndClips.size() > 1) fx::PlayOneShot(rig.snd, rig.sndClips[1], 1);
    SetGraceCollisions(true);
    if (owner) owner->OnRewind();
    if (auto* skin = core::Need<PlayerSkinUpdate>()) skin->SaveMode(true);
    saveMode = true;
    if (auto* cam = core::Need<CameraManager>()) cam->activateCutScene("Start");
    CancelInvoke("deactivateCutScene");
    Invoke("deactivateCutScene", 0.25, [this] { deactivateCutScene(); });

    glm::vec3 pos;
    glm::quat rot;
    if (PlayerPathPos.empty()) {
        // Nothing recorded yet: back to the marker this run started from.
        RestoreID = 0;
        const Transform* marker = owner ? owner->StartMarker() : nullptr;
        // Without an owner or a marker the sledge restarts from its own current pose.
        const Transform& m = marker ? *marker : transform();
        pos = m.position() + glm::vec3(0, 0.1f, 0);
        rot = m.rotation();
    } else {
        const glm::vec3 here = transform().position();
        int chosen = 0;
        // Searches from the newest pose back to the first one at least 1.5 units away, so the
        // sledge is not put down right at the crash. With distances of 0.4, 1.2 and 6 from newest
        // to oldest, the third is taken. If none is far enough, index 0, the oldest, is used.
        for (int i = static_cast<int>(PlayerPathPos.size()) - 1; i >= 0; --i)
            if (glm::distance(PlayerPathPos[i], here) >= 1.5f) {
                chosen = i;
                break;
            }
        RestoreID = chosen;
        pos = PlayerPathPos[chosen] + glm::vec3(0, 0.15f, 0);
        rot = PlayerPathRot[chosen];
    }
    body()->SetPosition(pos);
    body()->SetRotation(rot);
    transform().SetPositionAndRotation(pos, rot);
    PlaceCameraAt(pos, rot);
    RemeasureProgress();

    ResetPlayerMove();
    startMove();
    ActivateBreakTrigger();
    colision_index = 0;
}

// The five seconds of grace count from here, so a rewind is covered for about 5.25 seconds in all.
// TeleportPlayer comes through here too: a teleport 3 seconds after a rewind moves the end of the
// grace to about 8.25 seconds.
void PlayerFlow::deactivateCutScene() {
    if (auto* cam = core::Need<CameraManager>()) cam->deactivateCutScene();
    CancelInvoke("RevertBackCollisionDetection");
    Invoke("RevertBackCollisionDetection", 5, [this] { RevertBackCollisionDetection(); });
}

// Undoes the three things RestorePlayer switched on: the flag, the ignored layer pairs and the
// skin's save look.
void PlayerFlow::RevertBackCollisionDetection() {
    saveMode = false;
    SetGraceCollisions(false);
    if (auto* skin = core::Need<PlayerSkinUpdate>()) skin->SaveMode(false);
}

void PlayerFlow::PlayerBreak() {
    StopAllRoutines();  // the speed-tier loops
    speed = speed_normal;
    // Also tells a pending ActivateBreakTrigger callback not to switch the sensor back on, and
    // RecordPath to add no more poses.
    isPlayerBreak = true;
    if (rig.BreakTrigger) rig.BreakTrigger->SetEnabled(false);
    if (rig.sndClips.size() > 1) fx::PlayOneShot(rig.snd, rig.sndClips[1], 1);
    if (auto* skin = core::Need<PlayerSkinUpdate>()) skin->SaveMode(false);
    saveMode = false;

    fx::Play(rig.particle_down);
    for (auto* p : {rig.particle_fly, rig.particle_ice, rig.particle_snow, rig.particle_surface})
        fx::StopEmitting(p);
    using namespace game::abilities;
    if (PlayerActiv1::Instance) PlayerActiv1::Instance->StopParticle();
    if (PlayerActiv3::Instance) PlayerActiv3::Instance->StopParticle();
    if (PlayerActiv2::Instance) PlayerActiv2::Instance->Reset();
    if (PlayerAbil1::Instance) PlayerAbil1::Instance->StopFail();
    if (PlayerAbil4::Instance) PlayerAbil4::Instance->StopFail();

    if (auto* skin = core::Need<PlayerSkinUpdate>()) skin->HideSledge();
    if (body()) body()->SetDrag(25);
    angle_acceleration = 0;
    PlayRiderState("break", 0);

    // The broken copy flies apart beside the sledge: it lives next to the player (not under its
    // moving body) so its pieces fall by themselves.
    if (pSledgeBreak) GameObject::Destroy(pSledgeBreak);
    // Cleared at once so that no pointer to the destroyed copy remains if there is no skin or the
    // spawn gives nothing.
    pSledgeBreak = nullptr;
    if (auto* skin = core::Need<PlayerSkinUpdate>()) {
        pSledgeBreak = skin->SpawnBrokenSledge(transform().parent(), skinData[0], skinData[1]);
        if (pSledgeBreak) {
            pSledgeBreak->transform().SetPositionAndRotation(transform().position(),
                                                             transform().rotation());
            skin->InsertBreakEquipItems(&pSledgeBreak->transform());
            // Runs after the copy is placed and the equipped items are inserted, so the push
            // starts from the right spot and also reaches any rigid bodies those items bring.
            for (auto* rb : pSledgeBreak->GetComponentsInChildren<engine::physics::Rigidbody>())
                rb->AddExplosionForce(100, transform().position(), 2);
        }
    }
}

// Unlike RestorePlayer, this neither resets the movement nor starts a grace, and it uses the
// target's pose without any lift.
void PlayerFlow::TeleportPlayer(const Transform& target) {
    if (auto* cam = core::Need<CameraManager>()) cam->activateCutScene("Start");
    CancelInvoke("deactivateCutScene");
    Invoke("deactivateCutScene", 0.25, [this] { deactivateCutScene(); });
    const glm::vec3 p = target.position();
    const glm::quat r = target.rotation();
    body()->SetPosition(p);
    body()->SetRotation(r);
    transform().SetPositionAndRotation(p, r);
    PlaceCameraAt(p, r);
    RemeasureProgress();
    colision_index = 0;
    // Records the arrival pose shortly after the jump, so a later rewind has a point on the new
    // stretch. It calls RecordPathAction directly, so the pose is stored even if the sledge is in
    // the air.
    Invoke("TeleportRecord", 0.1, [this] { RecordPathAction(); });
}

}  // namespace game::player
