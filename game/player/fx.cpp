/*
 * Thin wrappers let game code drive particles, sounds and animators without testing each pointer:
 * a null handle makes the call do nothing, and a query then answers false or 0. A few add rules of
 * their own, such as the clamp on volume and the choice between starting and resuming a sound.
 */
#include "game/player/fx.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/impulse.h"
#include "engine/render/particle_system.h"
#include "game/audio/audio_manager.h"
#include "game/core/need.h"

#include <algorithm>

namespace game::player::fx {

void Play(engine::render::ParticleSystem* p) {
    // An effect that is already emitting and not paused is left alone, so calling this at each
    // step does not restart it.
    if (!p) return;
    if (p->isPaused()) p->Play();     // a paused one resumes where it was
    if (!p->isEmitting()) p->Play();  // and one paused before it ever ran starts
}
void StopEmitting(engine::render::ParticleSystem* p) {
    // Particles already in the air live out their time; StopAndClear removes them at once.
    if (p) p->Stop(true, engine::render::StopBehavior::StopEmitting);
}
void StopAndClear(engine::render::ParticleSystem* p) {
    if (p) p->Stop(true, engine::render::StopBehavior::StopEmittingAndClear);
}
bool IsPlaying(const engine::render::ParticleSystem* p) {
    return p && p->isPlaying();
}
bool IsEmitting(const engine::render::ParticleSystem* p) {
    return p && p->isEmitting();
}
void SetSimulationSpeed(engine::render::ParticleSystem* p, float speed) {
    if (p) p->simulationSpeed = speed;
}

float Volume(const engine::audio::AudioSource* s) {
    // A missing source reads as silent, so a fade on it has nothing to lower.
    return s ? s->volume() : 0.0f;
}
void SetVolume(engine::audio::AudioSource* s, float v) {
    // Callers step the volume without checking the ends: 0.05 lowered by 0.1 arrives as -0.05 and
    // becomes 0.
    if (s) s->SetVolume(std::clamp(v, 0.0f, 1.0f));
}
void SetPitch(engine::audio::AudioSource* s, float pitch) {
    if (s) s->SetPitch(pitch);
}
void Pause(engine::audio::AudioSource* s, bool pause) {
    if (!s) return;
    // Resuming has two cases: a source that is not playing but has a clip is started, so a loop
    // that never ran begins here, and otherwise it is only unpaused.
    if (pause)
        s->Pause();
    else if (!s->isPlaying() && s->clip())
        s->Play();
    else
        s->UnPause();
}
void PlayOneShot(engine::audio::AudioSource* s,
                 const std::shared_ptr<engine::audio::AudioClip>& clip, float volume) {
    if (s && clip) s->PlayOneShot(clip, volume);
}

void Fire(engine::render::ImpulseSource* i) {
    if (i) i->GenerateImpulse();
}

void PlayItemSound(int id) {
    if (auto* sounds = core::Need<audio::AudioManager>()) sounds->PlayItemSound(id);
}

void SetFloat(engine::anim::Animator* a, const char* name, float value) {
    if (a) a->SetFloat(name, value);
}
void SetTrigger(engine::anim::Animator* a, const char* name) {
    if (a) a->SetTrigger(name);
}
void PlayState(engine::anim::Animator* a, const char* state, float normalizedTime) {
    if (!a) return;
    // A negative time, the default, means the caller gave none, so the state is played without a
    // start position.
    if (normalizedTime >= 0)
        a->Play(state, -1, normalizedTime);
    else
        a->Play(state);
}
void Enable(engine::anim::Animator* a, bool on) {
    if (a) a->SetEnabled(on);
}

}  // namespace game::player::fx
