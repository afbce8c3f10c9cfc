/*
 * Runs the equipped details' effects. Strengths come from the save as text through EquipValue; the
 * magnet's radius and the climb assist's push are also multiplied by MultiPower as they are
 * enabled, so an amplifier that arrives later changes nothing until the next enable. The ice grip
 * and air control here just start and stop particles, while the climb assist works by itself in
 * FixedUpdate.
 */
#include "game/abilities/equipped_effects.h"

#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/abilities/ability_host.h"
#include "game/abilities/player_abil.h"
#include "game/audio/sound_ids.h"
#include "game/core/number_format.h"
#include "game/core/saving.h"

namespace game::abilities {

using namespace engine::core;
using core::Saving;
using engine::physics::ForceMode;
using engine::render::ParticleSystem;
using engine::render::StopBehavior;

namespace {
void Play(ParticleSystem* p) {
    // Callers may ask repeatedly; an effect that is already emitting is not restarted.
    if (p && !p->isEmitting()) p->Play();
}

void Stop(ParticleSystem* p, StopBehavior how = StopBehavior::StopEmitting) {
    if (p) p->Stop(true, how);
}

bool Emitting(const ParticleSystem* p) {
    return p && p->isEmitting();
}

float EquipValue(const char* key) {
    return core::NumberFormat::ParseFloat(Saving::getData(Saving::Player::equipValues, key));
}
}  // namespace

float MultiPower() {
    return PlayerActiv4::Instance ? PlayerActiv4::Instance->MultiPower() : 1.0f;
}

// ---- magnet -------------------------------------------------------------------------------

void PlayerActiv0::Awake() {
    thisTransform = &transform();
}

void PlayerActiv0::OnEnable() {
    // Read as the detail comes on: the amplifier counts only when it came on first.
    if (col) col->SetRadius(EquipValue("eq5") * MultiPower());
    // The sphere's body is a separate object, so it has to be switched on and off along with this
    // component.
    if (rb) rb->gameObject().SetActive(true);
}

void PlayerActiv0::OnDisable() {
    if (rb) rb->gameObject().SetActive(false);
}

void PlayerActiv0::FixedUpdate() {
    // The body does not move with the player by itself; its position is copied over each physics
    // step.
    if (rb) rb->transform().SetPosition(thisTransform->position());
}

void PlayerActiv0::Activate() {
    Play(prt);
    PlayEquipSound(audio::EquipSound::kMagnet);
}

// ---- ice grip and air control -------------------------------------------------------------

void PlayerActiv1::PlayParticle() {
    Play(prt);
}

void PlayerActiv1::StopParticle() {
    Stop(prt);
}

void PlayerActiv3::PlayParticle() {
    Play(prt1);
    Play(prt2);
}

void PlayerActiv3::StopParticle() {
    Stop(prt1);
    Stop(prt2);
}

// ---- climb assist -------------------------------------------------------------------------

void PlayerActiv2::OnEnable() {
    power = EquipValue("eq7") * MultiPower();
    if (snd && !snd->isPlaying()) snd->Play();  // silent until a climb raises it
}

void PlayerActiv2::Effects(bool on) {
    for (auto* p : prt) on ? Play(p) : Stop(p);
}

void PlayerActiv2::FixedUpdate() {
    if (!rb || !playerTransform) return;
    // Eases the push towards the goal, which is either power or 0, so it builds up and fades
    // instead of jumping.
    acceleration_current =
        mathf::SmoothDamp(acceleration_current, acceleration_goal, acceleration_previous,
                          acceleration_time, Time::fixedDeltaTime);
    if (!rb->isKinematic())
        rb->AddRelativeForce(glm::vec3(0, 0, acceleration_current), ForceMode::Acceleration);
    float pitch = std::fmod(playerTransform->localEulerAngles().x, 360.0f);
    if (pitch < 0) pitch += 360.0f;
    // Pitch is first brought into 0 to 360, where a raised nose reads as more than 180: both 340
    // and -20 give 20 degrees up, while 10 (nose down) gives 0.
    const float noseUp = pitch > 180 ? 360 - pitch : 0;
    const float volume = snd ? snd->volume() : 0.0f;
    // Without a host the run counts as over, so nothing pushes.
    const bool runOver = !AbilityHost::Instance || AbilityHost::Instance->IsRunOver();
    if (noseUp > activationValue && !runOver) {
        // A tenth per physics step, so the sound takes about ten steps to fade in, and as many to
        // fade out below.
        if (snd && volume < 1) snd->SetVolume(volume + 0.1f);
        // The first effect doubles as the "already climbing" mark: the goal is set when it starts
        // and cleared in the other branch.
        if (!Emitting(prt[0])) {
            Effects(true);
            acceleration_goal = power;
        }
    } else {
        acceleration_goal = 0;
        if (snd && volume > 0) snd->SetVolume(volume - 0.1f);
        if (Emitting(prt[0])) Effects(false);
    }
}

void PlayerActiv2::Reset() {
    // Disabled first, as a further FixedUpdate on a slope would bring the sound and effects back.
    SetEnabled(false);
    for (auto* p : prt) Stop(p, StopBehavior::StopEmittingAndClear);
    if (snd) snd->SetVolume(0);
    acceleration_current = 0;
}

// ---- amplifier ----------------------------------------------------------------------------

void PlayerActiv4::Awake() {
    // The stored value is a percentage on top of the base: 50 becomes a factor of 1.5.
    power = EquipValue("eq9") / 100 + 1;
}

}  // namespace game::abilities
