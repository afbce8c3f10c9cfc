// The abilities that act on the sledge itself: spring, thrust and shield.
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/abilities/triggered_abilities.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/need.h"

namespace game::abilities {

using namespace engine::core;
using engine::physics::ForceMode;
using engine::render::StopBehavior;

namespace {
constexpr const char* kGoUp = "GoUpPower";

// Can be null, so callers test it at each use.
PlayerAbil* Bar() {
    return PlayerAbil::Instance;
}

// A missing source counts as silent, which lets the thrust's fade-out finish without sound.
float Volume(const engine::audio::AudioSource* s) {
    return s ? s->volume() : 0.0f;
}
}  // namespace

// ---- spring -------------------------------------------------------------------------------

void PlayerAbil0::Activate() {
    // The drain takes 33 intervals of 0.023 seconds, about 0.76 in all, so the bar is empty before
    // GoUpPower starts the refill at one second.
    SetEnabled(true);
    current_power = power;
    if (prt) prt->Play();
    PlayEquipSound(audio::EquipSound::kSpring);
    if (Bar()) Bar()->InvokeDownPower(0.023f);
    Invoke(kGoUp, 1, [this] { GoUpPower(); });
}

// The push shrinks by deduct each step and the component then switches itself off. A power of 3
// gives 14 pushes, from 3 down to 0.075, adding up to about 21.5. Steps with a kinematic body use
// up none of it.
void PlayerAbil0::FixedUpdate() {
    if (!rb || rb->isKinematic()) return;
    rb->AddRelativeForce(glm::vec3(0, current_power, 0), ForceMode::VelocityChange);
    rb->AddRelativeTorque(glm::vec3(-10, 0, 0), ForceMode::Acceleration);
    current_power -= deduct;
    if (current_power <= 0) SetEnabled(false);
}

// ---- thrust -------------------------------------------------------------------------------

void PlayerAbil1::Activate() {
    isOff = false;
    acceleration_current = 0;
    goal = power;
    SetEnabled(true);
    if (prt) prt->Play();
    if (snd && !snd->isPlaying()) snd->Play();
    if (auto* sounds = core::Need<audio::AudioManager>())
        sounds->PlayItemSound(Random::Range(
            audio::ItemSound::kSpeed, audio::ItemSound::kSpeed + audio::ItemSound::kVariants));
    // A full bar lasts 33 times 0.18, about 5.9 seconds. No refill is scheduled here: the empty
    // bar calls Stop, which does that.
    if (Bar()) Bar()->InvokeDownPower(0.18f);
}

void PlayerAbil1::FixedUpdate() {
    // acceleration_previous is SmoothDamp's own running rate and has to survive between steps.
    acceleration_current = mathf::SmoothDamp(acceleration_current, goal, acceleration_previous,
                                             time_smooth, Time::fixedDeltaTime);
    if (rb && !rb->isKinematic())
        rb->AddRelativeForce(glm::vec3(0, 0, acceleration_current), ForceMode::VelocityChange);
    const float volume = Volume(snd);
    if (!isOff) {
        if (snd && volume < 1) snd->SetVolume(volume + 0.05f);
        return;
    }
    if (snd && volume > 0) snd->SetVolume(volume - 0.05f);
    // The component stays enabled after Stop until both push and sound have faded; disabling it
    // earlier would freeze the fade halfway.
    if (acceleration_current <= 1 && Volume(snd) < 0.1f) {
        SetEnabled(false);
        if (snd) snd->Stop();
    }
}

// Only turns the goal to 0; FixedUpdate carries the fade-out. The refill follows a second later,
// and cancelling first keeps a single one pending.
void PlayerAbil1::Stop() {
    goal = 0;
    isOff = true;
    if (prt) prt->Stop(true, StopBehavior::StopEmitting);
    CancelInvoke(kGoUp);
    Invoke(kGoUp, 1, [this] { GoUpPower(); });
}

// Ends everything at once, without a fade, and drops a pending refill.
void PlayerAbil1::StopFail() {
    SetEnabled(false);
    if (snd) snd->SetVolume(0);
    CancelInvoke(kGoUp);
    if (prt) prt->Stop(true, StopBehavior::StopEmittingAndClear);
}

// ---- shield -------------------------------------------------------------------------------

void PlayerAbil4::UpdateValues() {
    TriggeredAbility::UpdateValues();
    power *= 0.001f;  // the drain interval in seconds: a stronger shield lasts longer
}

void PlayerAbil4::Activate() {
    SetEnabled(true);
    if (prt) prt->Play();
    if (snd && !snd->isPlaying()) snd->Play();
    // A fade-out still running from the last use would work against the fade-in.
    CancelInvoke("FadeOut");
    InvokeRepeating("FadeIn", 0, 0.1, [this] { Fade(0.08f); });
    if (Bar()) Bar()->InvokeDownPower(power);
}

// Sets the flag again on every physics step while enabled, so ending protection takes both
// disabling the component and clearing the flag.
void PlayerAbil4::FixedUpdate() {
    isProtected = true;
}

void PlayerAbil4::Fade(float step) {
    const float v = Volume(snd) + step;
    if (snd) snd->SetVolume(v);
    if (v >= 1) CancelInvoke("FadeIn");
    if (v <= 0) CancelInvoke("FadeOut");
}

void PlayerAbil4::Stop() {
    SetEnabled(false);
    isProtected = false;
    if (prt) prt->Stop(true, StopBehavior::StopEmitting);
    if (Bar()) Bar()->PauseDown();
    Invoke(kGoUp, 1, [this] { GoUpPower(); });
    CancelInvoke("FadeIn");
    InvokeRepeating("FadeOut", 0.1, 0.1, [this] { Fade(-0.08f); });
}

// Unlike Stop, schedules no refill; the charge stays where it is until PlayerAbil::Begin resumes
// it.
void PlayerAbil4::StopFail() {
    CancelInvoke(kGoUp);
    CancelInvoke("FadeOut");
    CancelInvoke("FadeIn");
    if (snd) snd->SetVolume(0);
    SetEnabled(false);
    isProtected = false;
    if (prt) prt->Stop(true, StopBehavior::StopEmittingAndClear);
    if (Bar()) Bar()->PauseDown();
}

}  // namespace game::abilities
