#pragma once
// Null-safe handles on the effects, sounds and animators a scene may or may not supply: a
// headless run, or a scene that leaves one out, simply has nothing to play.
namespace engine::render {
class ParticleSystem;
class ImpulseSource;
}  // namespace engine::render
namespace engine::audio {
class AudioSource;
class AudioClip;
}  // namespace engine::audio
namespace engine::anim {
class Animator;
}

#include <memory>

namespace game::player::fx {

void Play(engine::render::ParticleSystem* p);
void StopEmitting(engine::render::ParticleSystem* p);
void StopAndClear(engine::render::ParticleSystem* p);
bool IsPlaying(const engine::render::ParticleSystem* p);
bool IsEmitting(const engine::render::ParticleSystem* p);
void SetSimulationSpeed(engine::render::ParticleSystem* p, float speed);

float Volume(const engine::audio::AudioSource* s);
void SetVolume(engine::audio::AudioSource* s, float v);  // clamped to [0, 1]
void SetPitch(engine::audio::AudioSource* s, float pitch);
void Pause(engine::audio::AudioSource* s, bool pause);
void PlayOneShot(engine::audio::AudioSource* s,
                 const std::shared_ptr<engine::audio::AudioClip>& clip, float volume);

void Fire(engine::render::ImpulseSource* i);

// One of the item sounds (plain, one-shot; audio::ItemSound names the ids).
void PlayItemSound(int id);

void SetFloat(engine::anim::Animator* a, const char* name, float value);
void SetTrigger(engine::anim::Animator* a, const char* name);
void PlayState(engine::anim::Animator* a, const char* state, float normalizedTime = -1);
void Enable(engine::anim::Animator* a, bool on);

}  // namespace game::player::fx
