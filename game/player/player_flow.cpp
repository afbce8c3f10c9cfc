/*
 * The sledge's run is driven from here: forces and steering at each fixed step, contact
 * bookkeeping from collisions, and the rider's animation at each frame. startMove loads the run's
 * values and releases the body; contacts then set the ground flags and steering rates that the
 * fixed step and the animation read. The contact count ties it together, since 0 means airborne
 * and switches gravity, steering and sound. PlayerFinish starts the braking, which ends with a
 * kinematic body, and that state tells the next startMove to reset everything.
 */
#include "game/player/player_flow.h"

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/key_value_store.h"
#include "game/abilities/equipped_effects.h"
#include "game/abilities/player_abil.h"
#include "game/abilities/triggered_abilities.h"
#include "game/core/int_parse.h"
#include "game/core/need.h"
#include "game/core/number_format.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"
#include "game/player/camera_manager.h"
#include "game/player/control_manager.h"
#include "game/player/controls.h"
#include "game/player/fx.h"
#include "game/player/key_steering.h"
#include "game/player/player_skin.h"

namespace game::player {

using namespace engine::core;
using engine::physics::ForceMode;
using game::abilities::PlayerAbil;
using game::abilities::PlayerAbil1;
using game::abilities::PlayerAbil4;
using game::abilities::PlayerActiv1;
using game::abilities::PlayerActiv2;
using game::abilities::PlayerActiv3;
using game::core::intParse;
using game::core::NumberFormat;
using game::core::Saving;

namespace {
OnReset g_reset([] {
    PlayerFlow::Instance = nullptr;
    PlayerFlow::PlayerTransform = nullptr;
    PlayerFlow::isPlayerBreak = false;
    PlayerFlow::isProtected = false;
    PlayerFlow::owner = nullptr;
    PlayerFlow::skinData[0] = PlayerFlow::skinData[1] = 0;
});

float Balance(Saving::Static section, const std::string& key) {
    return NumberFormat::ParseFloat(Saving::getData(section, key));
}

// Can give null, as when the scene has no camera, so callers test it.
CameraManager* Cam() {
    return core::Need<CameraManager>();
}

// One loop sound's volume rule: rise while the condition holds, fall otherwise.
void Loop(engine::audio::AudioSource* s, bool on, float up, float upTo, float down) {
    const float v = fx::Volume(s);
    if (on) {
        // The test comes before the step, so the volume may pass upTo by part of one step;
        // SetVolume holds the ends at 0 and 1.
        if (v < upTo) fx::SetVolume(s, v + up);
    } else if (v > 0) {
        fx::SetVolume(s, v - down);
    }
}

// Moves an accumulator towards zero by step; it may overshoot and then alternate around zero.
float Decay(float value, float step) {
    if (value > 0) return value - step;
    if (value < 0) return value + step;
    return value;
}
}  // namespace

float PlayerFlow::WrapAngle(float a) {
    // The result lies in (-180, 180]: 350 becomes -10, -190 becomes 170, and 180 stays. Pitch and
    // Roll need this because Euler angles can read 350 for a small negative lean.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    return a > 180.0f ? a - 360.0f : a;
}

float PlayerFlow::Pitch() const {
    return WrapAngle(transform().localEulerAngles().x);
}
float PlayerFlow::Roll() const {
    return WrapAngle(transform().localEulerAngles().z);
}

bool PlayerFlow::SteerLeft() {
    // Both sides pressed count as neither, so a touch on both zones at once does not steer.
    return ControlManager::isLeftPressed && !ControlManager::isRightPressed;
}
bool PlayerFlow::SteerRight() {
    return ControlManager::isRightPressed && !ControlManager::isLeftPressed;
}

void PlayerFlow::Awake() {
    Instance = this;
    PlayerTransform = &transform();
    rb_ = GetComponent<engine::physics::Rigidbody>();
    // A stored value above 0 means the help on speed protection is not to be shown in this run.
    isPretectedHelp = engine::platform::KeyValueStore::Main().GetInt("helpSpeedProtect") > 0;
}

void PlayerFlow::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
        PlayerTransform = nullptr;
    }
}

// ---- starting ----------------------------------------------------------------------------

void PlayerFlow::ResetPlayerMove() {
    // Undoes what a finish or a flight leaves behind: PlayerFinish raises the drag to 25, and both
    // set the slope's share of the push to 0.
    if (rb_) rb_->SetDrag(Balance(Saving::Static::staticValues, "15"));
    angle_acceleration = angleSpeed;
    current_AnimUpDown = 0;
    SetAnimFloat(1, "up_down", 0);
    isPlayerDown = false;
    inAirTime = 0;
}

void PlayerFlow::startMove() {
    if (!rb_) return;
    // A kinematic body means the sledge stood still, after a finish or a restart, and needs the
    // full reset; a start on a moving body skips it.
    if (rb_->isKinematic()) {
        if (isPlayerBreak) {
            isPlayerBreak = false;
            if (pSledgeBreak) pSledgeBreak->SetActive(false);
        }
        ActivateBreakTrigger();
        ResetPlayerMove();
        pauseSound(false);
        // Without clearPath the recorded path and RestoreID survive, so the run can go on from a
        // point along it.
        if (clearPath) {
            PlayerPathPos.clear();
            PlayerPathRot.clear();
            PathID = RestoreID = 0;
        }
        colision_index = enterSnow_index = enterIce_index = 0;
    }
    CancelInvoke("RecordPath");
    // Drops the points recorded after the restore point: with 8 stored and RestoreID 5, the last
    // three go and recording goes on at index 5. Both lists are popped together because they share
    // their indices.
    while (static_cast<int>(PlayerPathPos.size()) > RestoreID) {
        PlayerPathPos.pop_back();
        PlayerPathRot.pop_back();
    }
    PathID = RestoreID;
    // The CancelInvoke above keeps a repeated start from leaving two recorders running.
    InvokeRepeating("RecordPath", 1, 1, [this] { RecordPath(); });

    const RunOwner::Level run = owner ? owner->RunLevel() : RunOwner::Level{};
    // The balance has its keys by difficulty, "speed1" to "speed3"; the clamp keeps the key in
    // that range even with no owner.
    const int d = std::clamp(run.difficulty, 1, 3);
    speed_normal = Balance(Saving::Static::player, "speed" + std::to_string(d));
    speed_protect = Balance(Saving::Static::player, "spProt" + std::to_string(d));
    // Outside a cup each tier adds one increment to both speeds, so tier 2 adds speedAdd and
    // spProtAdd twice.
    if (!run.isCup) {
        const int tier = core::IngameRecord::Level().tier;
        speed_normal += Balance(Saving::Static::player, "speedAdd") * tier;
        speed_protect += Balance(Saving::Static::player, "spProtAdd") * tier;
    }
    speed = speed_normal;
    rotate_step = rotate_speed = 0;

    const float multi = game::abilities::MultiPower();
    auto equipValue = [](const char* key) {
        return NumberFormat::ParseFloat(Saving::getData(Saving::Player::equipValues, key));
    };
    // The equipment values are percentages: a stored 40 at multi 1 gives 0.4, and ice contact then
    // sets a turn step of 0.4 * 3 = 1.2 instead of 3. Without the detail the constant applies.
    ice_mul = PlayerActiv1::Instance ? equipValue("eq6") * 0.01f * multi : ice_const;
    air_mul = PlayerActiv3::Instance ? equipValue("eq8") * 0.01f * multi : air_const_default;
    acceleration_time = Balance(Saving::Static::player, "accel");
    // The detail is built with this component disabled, so each start has to enable it.
    if (PlayerActiv2::Instance) PlayerActiv2::Instance->SetEnabled(true);

    // Cancelled first so that a quick second start gets its own full 2.5 seconds. A contact before
    // then sets the ground steering sooner.
    CancelInvoke("enableRotation");
    Invoke("enableRotation", 2.5, [this] { enableRotation(); });

    // Speed and spin are cleared, and the smoothed push set to 0, before the body is released, so
    // the run starts from rest.
    rb_->SetVelocity(glm::vec3(0));
    rb_->SetAngularVelocity(glm::vec3(0));
    acceleration_current = 0;
    SetEnabled(true);
    rb_->SetIsKinematic(false);
    PlayRiderState("anim");
    StartRoutine(Tick());
}

void PlayerFlow::GroundSteering() {
    // Also undoes the weaker rates set on ice and in the air. At full reach the sideways push
    // climbs by 2 a step and gets from 0 to its limit of 30 in 15 steps.
    rotate_step_add = 3;
    rotate_step_off = 3.5f;
    rotate_step_max = rotate_step_max_const;
    rotate_speed_add = 2;
    rotate_speed_off = 1.3f;
    rotate_speed_max = 30;
}

void PlayerFlow::enableRotation() {
    GroundSteering();
}

Routine PlayerFlow::Tick() {
    for (;;) {
        // The loop ends at its first wake after the sledge breaks or finishes; startMove begins a
        // new one.
        if (isPlayerBreak) co_return;
        // A faster sledge falls harder: a speed_normal of 250 takes the middle set, 1.7 a step up
        // to 140. The values are only chosen here and are applied in playerGravity.
        if (speed_normal > 280) {
            down_speed_go = 2, down_speed_max = 160, down_rotate_go = 0.15f;
        } else if (speed_normal > 230) {
            down_speed_go = 1.7f, down_speed_max = 140, down_rotate_go = 0.1f;
        } else {
            down_speed_go = 1.25f, down_speed_max = 120, down_rotate_go = 0.05f;
        }
        co_await Wait(5);
    }
}

// ---- every fixed step --------------------------------------------------------------------

void PlayerFlow::FixedUpdate() {
    // The methods below use rb_ without testing it, so this one check covers them. Their order
    // matters too: playerControl refreshes the tilt that playerSounds reads, and playerBreak
    // lowers the speed for the next step's playerMove.
    if (!rb_) return;
    playerMove();
    playerProtect();
    playerControl();
    playerGravity();
    playerSounds();
    if (isPlayerBreak) playerBreak();
}

void PlayerFlow::playerMove() {
    // A positive pitch adds to the push and a negative one takes from it: with angle_acceleration
    // 2 and a pitch of 10, the goal is 20 above speed. In the air the factor is 0, so the slope
    // has no say.
    const float goal = speed + angle_acceleration * Pitch();
    // acceleration_previous holds the damping's own rate of change between steps and must persist;
    // it is not an earlier acceleration.
    acceleration_current = mathf::SmoothDamp(acceleration_current, goal, acceleration_previous,
                                             acceleration_time, Time::fixedDeltaTime);
    // The snow sound follows the push: 150 plays at pitch 1, and anything under 105 stays at 0.7.
    fx::SetPitch(rig.snd_snow, std::max(acceleration_current / 150.0f, 0.7f));
    if (!rb_->isKinematic())
        rb_->AddRelativeForce(glm::vec3(0, 0, acceleration_current), ForceMode::Acceleration);
}

void PlayerFlow::playerProtect() {
    if (glm::length(rb_->velocity()) > speed_protect) {
        // The effects belong to the moment of crossing the limit; while the sledge stays above it,
        // nothing is started again.
        if (isProtected) return;
        isProtected = true;
        CameraManager::longShake(true);
        if (Cam()) Cam()->ActivateProtectPrt(true);
        fx::Play(rig.trail_protect);
        if (!isPretectedHelp) {
            isPretectedHelp = true;
            Invoke("ShowHelpSpeedProtect", 1, [] {
                // Tested again after the delay, since the speed may have dropped or the sledge
                // broken within that second.
                if (!isPlayerBreak && isProtected && owner) owner->OnSpeedProtection();
            });
        }
    } else if (isProtected) {
        isProtected = false;
        CameraManager::longShake(false);
        if (Cam()) Cam()->ActivateProtectPrt(false);
        fx::StopEmitting(rig.trail_protect);
    }
}

float PlayerFlow::SteerReach() {
    const int side = SteerLeft() ? -1 : SteerRight() ? 1 : 0;
    const float held = side == 0 ? 0
                                 : Controls::HeldStrength(side < 0 ? Controls::Action::Left
                                                                   : Controls::Action::Right);
    // The ramp starts over when the side changes or no key is held, so tapping left and then right
    // begins gently each time.
    if (side != keySide_ || held == 0) keyHeld_ = 0;
    keySide_ = side;
    // The zone is pressed but no key or button holds it, so the touch steers at full strength.
    if (held == 0) return 1;  // a finger on a zone, or not steering
    keyHeld_ += Time::fixedDeltaTime;
    // The stick's push scales the sensitivity: pushed halfway for a full second at sensitivity 1,
    // it gives 0.5 * 0.5 = 0.25.
    return keySteering::Reach(keyHeld_, keySteering::Sensitivity() * held);
}

void PlayerFlow::playerControl() {
    if (!isTiltScreen) {
        // A finger's steering grows by whole steps to its limit; a key's smaller reach stops
        // the growth at its own limit.
        const float reach = SteerReach();
        // With reach 0.4 the sideways limit of 30 becomes 12, and the last step is cut to land on
        // it. A value already beyond the limit is left as it is, not pulled back.
        auto grow = [reach](float& value, float add, float limit) {
            if (value >= limit * reach) return;
            value = reach < 1 ? std::min(value + add, limit * reach) : value + add;
        };
        auto shrink = [reach](float& value, float add, float limit) {
            if (value <= -limit * reach) return;
            value = reach < 1 ? std::max(value - add, -limit * reach) : value - add;
        };
        if (SteerLeft()) {
            CameraManager::cameraRotation(CameraManager::cam_rotation::left);
            shrink(rotate_step, rotate_step_add, rotate_step_max);
            shrink(rotate_speed, rotate_speed_add, rotate_speed_max);
        } else if (SteerRight()) {
            CameraManager::cameraRotation(CameraManager::cam_rotation::right);
            grow(rotate_step, rotate_step_add, rotate_step_max);
            grow(rotate_speed, rotate_speed_add, rotate_speed_max);
        } else {
            CameraManager::cameraRotation(CameraManager::cam_rotation::middle);
            // Releasing steers back gradually, at rates of its own, rather than dropping the turn
            // at once.
            rotate_step = Decay(rotate_step, rotate_step_off);
            rotate_speed = Decay(rotate_speed, rotate_speed_off);
        }
    } else {
        tiltValue = std::clamp(-tiltValueMul * ControlManager::SidewaysAcceleration(), -1.0f, 1.0f);
        // A positive tiltValue turns left. Scaling after each step makes the turn settle by the
        // lean: at 0.5 with a step of 3 it goes -1.5, -2.25 and on towards -3, while a full lean
        // climbs to the limit.
        if (tiltValue > 0) {
            if (rotate_step > -rotate_step_max) rotate_step -= rotate_step_add;
            rotate_step *= tiltValue;
            if (rotate_speed > -rotate_speed_max) rotate_speed -= rotate_speed_add;
            rotate_speed *= tiltValue;
        } else if (tiltValue < 0) {
            if (rotate_step < rotate_step_max) rotate_step += rotate_step_add;
            rotate_step *= -tiltValue;
            if (rotate_speed < rotate_speed_max) rotate_speed += rotate_speed_add;
            rotate_speed *= -tiltValue;
        }
    }
    // The values above are still updated while the body is held; only the forces are skipped.
    if (rb_->isKinematic()) return;
    rb_->AddRelativeTorque(glm::vec3(0, rotate_step, 0), ForceMode::Acceleration);
    rb_->AddRelativeForce(glm::vec3(rotate_speed, 0, 0), ForceMode::Acceleration);
}

void PlayerFlow::playerGravity() {
    // Extra gravity applies in the air only. A broken sledge is left out because playerBreak pulls
    // it down itself.
    if (colision_index != 0 || isPlayerBreak || rb_->isKinematic()) return;
    // Presses the nose down until the pitch reaches 1 degree, with a torque that grows at each
    // step; OnCollisionExit starts it again at 3.
    if (Pitch() < 1) {
        down_rotate += down_rotate_go;
        rb_->AddRelativeTorque(glm::vec3(down_rotate, 0, 0), ForceMode::Acceleration);
    }
    // Levels the roll only once the flight has lasted longer than inAirStart. Between -2 and 8
    // degrees nothing is done, so the correction does not fight small leans.
    if (isPlayerDown) {
        const float r = Roll();
        if (r > 8)
            rb_->AddRelativeTorque(glm::vec3(0, 0, -down_turn), ForceMode::Acceleration);
        else if (r < -2)
            rb_->AddRelativeTorque(glm::vec3(0, 0, down_turn), ForceMode::Acceleration);
    }
    // Each flight starts at 10, so the fall builds up: at 1.25 a step it takes 88 steps to reach
    // 120.
    if (down_speed < down_speed_max) down_speed += down_speed_go;
    rb_->AddForce(glm::vec3(0, -down_speed, 0), ForceMode::Acceleration);
}

void PlayerFlow::playerSounds() {
    // Each loop keeps its place in the volume itself, so surfaces cross-fade over several steps
    // when the flags change.
    Loop(rig.snd_surface, isSurface, 0.1f, 1.0f, volume_range);
    Loop(rig.snd_snow, isSnow, volume_range, 0.7f, volume_range);
    Loop(rig.snd_ice, isIce, 0.1f, 1.0f, volume_range);
    Loop(rig.snd_fly, isFly, volume_range, 0.7f, volume_range_fast);
    Loop(rig.snd_protectSpeed, isProtected, volume_range, 0.7f, volume_range);

    const bool grounded = colision_index != 0;
    // Raising still fades the sound out when the sledge has no contact, since the condition passed
    // on is grounded.
    auto raiseTurn = [&] { Loop(rig.snd_turn, grounded, volume_range, 1.0f, volume_range); };
    auto lowerTurn = [&] { Loop(rig.snd_turn, false, 0, 0, volume_range); };
    if (!isTiltScreen) {
        if ((SteerLeft() || SteerRight()) && isSnow) {
            fx::Play(rig.particle_snow_heavy);
            raiseTurn();
        } else {
            lowerTurn();
            fx::StopEmitting(rig.particle_snow_heavy);
        }
        return;
    }
    if (isSnow) {
        fx::Play(rig.particle_snow_heavy);
        raiseTurn();
    }
    if (isSnow && std::abs(tiltValue) > tiltValueSnow) {
        fx::Play(rig.particle_snow_heavy);
        raiseTurn();
    } else {
        lowerTurn();
        fx::StopEmitting(rig.particle_snow_heavy);
    }
}

void PlayerFlow::playerBreak() {
    if (speed > 0) {
        // Drains the speed by 3 a fixed step, so 200 takes 67 steps, and playerMove pushes less
        // each time. In the air a steady pull of 50 stands in for playerGravity.
        speed -= 3;
        if (colision_index == 0 && !rb_->isKinematic())
            rb_->AddForce(glm::vec3(0, -50, 0), ForceMode::Acceleration);
    }
    if (speed <= 0 && !rb_->isKinematic()) {
        speed = 0;
        // Freezing the body ends the run and marks it for the full reset in startMove.
        rb_->SetIsKinematic(true);
        pauseSound(true);
    }
}

// ---- contacts ----------------------------------------------------------------------------

void PlayerFlow::OnCollisionEnter(const engine::physics::Collision& c) {
    const std::string& tag = c.gameObject->tag();
    // Counts touching colliders, since the sledge can rest on several pieces of track at once.
    ++colision_index;
    angle_acceleration = angleSpeed;
    // A hop shorter than 0.1 s never gets the air steering or its shake, because the pending call
    // is dropped here.
    CancelInvoke("airRotation");
    // Must come before the tag checks: the ice branch below overwrites two of these rates.
    GroundSteering();
    fx::SetVolume(rig.snd_snow, std::max(fx::Volume(rig.snd_snow), 0.3f));

    if (isFly) {
        isFly = false;
        // Speed protection uses the same shake, so it goes on while that is active.
        if (!isProtected) CameraManager::longShake(false);
        fx::StopEmitting(rig.particle_fly);
        if (PlayerActiv3::Instance) PlayerActiv3::Instance->StopParticle();
        // Only a real flight counts as a landing. The thud grows with air time: 0.4 s plays at
        // 0.5, and 0.8 s or more at full volume.
        if (inAirTime > inAirStart) {
            if (!rig.sndClips.empty())
                fx::PlayOneShot(rig.snd, rig.sndClips[0], std::min(1.25f * inAirTime, 1.0f));
            if (tag == "ground_snow") fx::Play(rig.particle_down);
            if (inAirTime >= 1) ImpulseDown();
            if (owner) owner->OnLanded(inAirTime);
        }
    }

    if (tag == "ground_snow") {
        ++enterSnow_index;
        fx::Play(rig.particle_snow);
        isSnow = true;
    } else if (tag == "Untagged") {
        ++enterSurface_index;
        fx::Play(rig.particle_surface);
        isSurface = true;
    } else if (tag == "ground_ice") {
        ++enterIce_index;
        // Scales the ground rates of 3 and 2, so on ice the turn builds up at a different pace
        // while its limits stay the same.
        rotate_step_add = ice_mul * 3;
        rotate_speed_add = ice_mul * 2;
        fx::Play(rig.particle_ice);
        if (PlayerActiv1::Instance) PlayerActiv1::Instance->PlayParticle();
        isIce = true;
    } else if (tag == "ground_warning") {
        if (owner) owner->OnOutOfTrack();
    }
}

void PlayerFlow::OnCollisionExit(const engine::physics::Collision& c) {
    if (colision_index >= 1) --colision_index;
    // The last contact is gone, so a flight begins: the slope stops feeding the push, and the fall
    // and nose torque restart from their low values.
    if (colision_index <= 0) {
        colision_index = 0;
        angle_acceleration = 0;
        down_rotate = 3;
        down_speed = 10;
        inAirTime = 0;
        isFly = true;
        // Delayed so that a bump between two pieces of track does not count as flying; the next
        // contact cancels it.
        Invoke("airRotation", 0.1, [this] { airRotation(); });
    }
    const std::string& tag = c.gameObject->tag();
    if (tag == "Untagged") {
        // Compares the count before the decrement: at 2 another such contact remains and the flag
        // stays, at 1 this was the last. Snow and ice below work the same way.
        if (enterSurface_index-- < 2) {
            isSurface = false;
            fx::StopEmitting(rig.particle_surface);
        }
    } else if (tag == "ground_snow") {
        if (enterSnow_index-- < 2) {
            isSnow = false;
            fx::StopEmitting(rig.particle_snow);
        }
    } else if (tag == "ground_ice") {
        if (enterIce_index-- < 2) {
            // Gives back the normal rates when the last ice contact ends; if the sledge is then
            // airborne, airRotation replaces them shortly after.
            GroundSteering();
            isIce = false;
            fx::StopEmitting(rig.particle_ice);
            if (PlayerActiv1::Instance) PlayerActiv1::Instance->StopParticle();
        }
    }
}

void PlayerFlow::airRotation() {
    CameraManager::longShake(true);
    // The air rates are the ground ones times air_mul, and hold until the next contact calls
    // GroundSteering.
    rotate_step_add = air_mul * 3;
    rotate_speed_add = air_mul * 2;
    if (PlayerActiv3::Instance) PlayerActiv3::Instance->PlayParticle();
}

// ---- every frame: the rider's animation --------------------------------------------------

void PlayerFlow::Update() {
    AnimateTurn();
    AnimateUpDown();
}

void PlayerFlow::AnimateTurn() {
    if (isTiltScreen) {
        // The rider leans by a fixed factor of 3, apart from the steering's tiltValueMul: 0.2 g
        // gives a = -0.6 and a turn of 0.6, and full lean comes at a third of a g.
        const float a = std::clamp(-3.0f * ControlManager::SidewaysAcceleration(), -1.0f, 1.0f);
        SetAnimFloat(0, "turn", -a * Time::timeScale);
        SetAnimFloat(1, "turn", -a * Time::timeScale);
        return;
    }
    const float target = SteerLeft() ? -1.0f : SteerRight() ? 1.0f : 0.0f;
    if (target != 0) {
        current_AnimTurn = mathf::MoveTowards(current_AnimTurn, target, velocityTurn);
        if (std::abs(current_AnimTurn) >= 1) {
            current_AnimTurn = target;
            return;
        }
    } else {
        if (std::abs(current_AnimTurn) <= velocityTurn) {
            current_AnimTurn = 0;
            return;
        }
        current_AnimTurn = mathf::MoveTowards(current_AnimTurn, 0, velocityTurn);
    }
    // With the clock stopped the time scale is 0, which brings the lean back to the middle.
    current_AnimTurn *= Time::timeScale;
    SetAnimFloat(0, "turn", current_AnimTurn);
    SetAnimFloat(1, "turn", current_AnimTurn);
}

void PlayerFlow::AnimateUpDown() {
    if (colision_index != 0) {
        if (!isPlayerDown) return;
        // After a flight the pose first sinks from its height to -1, then isUpDownAnim marks the
        // way back up to 0, where both flags clear. Without that flag the two directions could not
        // be told apart.
        if (!isUpDownAnim && current_AnimUpDown > -1) {
            current_AnimUpDown -= velocityUpDown;
        } else {
            isUpDownAnim = true;
            current_AnimUpDown += velocityUpDown;
            if (current_AnimUpDown > 0) {
                current_AnimUpDown = 0;
                isPlayerDown = isUpDownAnim = false;
                return;
            }
        }
    } else {
        inAirTime += Time::deltaTime;
        // Leaving the ground halfway through the landing pose drops it, so the next landing sinks
        // again from the start.
        isUpDownAnim = false;
        // Shorter hops keep the ground pose; past this the flight is marked, which also allows the
        // roll correction in playerGravity.
        if (inAirTime > inAirStart && !isPlayerBreak) {
            isPlayerDown = true;
            current_AnimUpDown += velocityUpDown;
            if (current_AnimUpDown > 1) {
                current_AnimUpDown = 1;
                return;
            }
            // Ground effects must not trail behind a flying sledge; each is stopped only if it
            // still emits.
            for (auto* p : {rig.particle_surface, rig.particle_ice, rig.particle_snow,
                            rig.particle_snow_heavy})
                if (fx::IsEmitting(p)) fx::StopEmitting(p);
            if (PlayerActiv1::Instance) PlayerActiv1::Instance->StopParticle();
            if (!fx::IsEmitting(rig.particle_fly)) fx::Play(rig.particle_fly);
        }
    }
    SetAnimFloat(1, "up_down", current_AnimUpDown);
}

void PlayerFlow::SetAnimFloat(int controller, const char* name, float value) {
    // Before the skin is set up, or with fewer animators than expected, the index is out of range
    // and the call is ignored.
    if (controller < static_cast<int>(playerAnim.size()))
        fx::SetFloat(playerAnim[controller], name, value);
}

void PlayerFlow::PlayRiderState(const char* state, float normalizedTime) {
    // The rider's states go to the second animator, so the order of playerAnim matters.
    if (playerAnim.size() > 1) fx::PlayState(playerAnim[1], state, normalizedTime);
}

// ---- the run's transitions ---------------------------------------------------------------

void PlayerFlow::UpdatePlayerSkin() {
    if (auto* skin = core::Need<PlayerSkinUpdate>()) {
        const auto chosen = skin->UpdateFromRecord();
        skinData[0] = chosen.sledgeID;
        skinData[1] = chosen.sledgeSkin;
    }
    if (PlayerAbil::Instance) PlayerAbil::Instance->PrepareAbility();
    // Collected after the skin has changed the models, so that the list holds the animators of the
    // current ones; true includes those on inactive objects.
    playerAnim = gameObject().GetComponentsInChildren<engine::anim::Animator>(true);
}

void PlayerFlow::UpdateControlType() {
    // Any other value, such as 0 for no choice yet, leaves the current mode as it is.
    if (ControlManager::ControlSystem == 1 || ControlManager::ControlSystem == 2)
        isTiltScreen = ControlManager::ControlSystem == 2;
}

void PlayerFlow::PlayerFinish() {
    // From here on FixedUpdate runs playerBreak, and the strong drag helps bring the sledge to
    // rest.
    isPlayerBreak = true;
    if (rb_) rb_->SetDrag(25);
    angle_acceleration = 0;
    if (PlayerAbil1::Instance) PlayerAbil1::Instance->StopFail();
    if (PlayerAbil4::Instance) PlayerAbil4::Instance->StopFail();
    if (PlayerActiv1::Instance) PlayerActiv1::Instance->StopParticle();
    if (PlayerActiv3::Instance) PlayerActiv3::Instance->StopParticle();
}

void PlayerFlow::Restart() {
    if (auto* skin = core::Need<PlayerSkinUpdate>()) {
        skin->HideSledge();
        skin->HideAnimal();
    }
    // Stops at once, without the braking of a finish. The kinematic body makes the next startMove
    // reset the run and enable this component again.
    if (rb_ && !rb_->isKinematic()) {
        speed = 0;
        rb_->SetIsKinematic(true);
        SetEnabled(false);
    }
    if (PlayerActiv2::Instance) PlayerActiv2::Instance->Reset();
    if (PlayerActiv3::Instance) PlayerActiv3::Instance->StopParticle();
}

void PlayerFlow::PlayerLobby() {
    PlayRiderState("stay");
    if (pSledgeBreak) pSledgeBreak->SetActive(false);
}

void PlayerFlow::setSound(bool on) {
    fx::SetVolume(rig.snd, on ? 1.0f : 0.0f);
}

void PlayerFlow::pauseSound(bool pause) {
    // Unpausing also starts loops that never ran, as fx::Pause plays a stopped source that has a
    // clip; startMove relies on that.
    for (auto* s : {rig.snd_snow, rig.snd_turn, rig.snd_surface, rig.snd_ice, rig.snd_fly})
        fx::Pause(s, pause);
}

void PlayerFlow::PlayParticleCheckpoint() {
    // As with the effects below, a call while this one is still emitting does not restart it.
    fx::Play(rig.particle_checkpoint);
}
void PlayerFlow::PlayParticleFinish() {
    fx::Play(rig.particle_finish);
}
void PlayerFlow::PlayParticleGift() {
    fx::Play(rig.particle_gift);
}
void PlayerFlow::PlayParticleTime() {
    fx::Play(rig.particle_time);
}
void PlayerFlow::PlayParticleSpeed() {
    fx::Play(rig.particle_speed);
}
void PlayerFlow::PlayParticleCheck() {
    fx::Play(rig.particle_check);
}

}  // namespace game::player
