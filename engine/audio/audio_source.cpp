/*
 * Plays clips for one object through voices borrowed from the shared VoicePool. The source keeps
 * no list of its voices: it finds them by scanning the pool for itself as owner, and a flag
 * separates the one main voice used by Play from the one-shots. Starting a sound means acquiring a
 * voice, applying its settings and then playing it. EffectiveGain combines source, one-shot,
 * listener and distance factors into one gain.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/voice_pool.h"
#include "engine/core/game_object.h"

#include <AL/al.h>

#include <algorithm>

namespace engine::audio {

// Linear fades to silence: with distances 1 and 11, a sound at 6 has gain 0.5. The other rolloff
// divides the minimum by the distance, so with 1 and 10 a sound at 4 has 0.25, and from 10 outward
// it stays at 0.1.
float Attenuation(AudioRolloff rolloff, float minDistance, float maxDistance, float distance) {
    minDistance = std::max(minDistance, 0.0001f);
    maxDistance = std::max(maxDistance, minDistance);
    if (distance <= minDistance) return 1.0f;
    if (rolloff == AudioRolloff::Linear) {
        if (maxDistance <= minDistance) return 0.0f;
        return std::clamp(1.0f - (distance - minDistance) / (maxDistance - minDistance), 0.0f,
                          1.0f);
    }
    return minDistance / std::min(distance, maxDistance);
}

void AudioSource::Awake() {
    core::Engine::Install<AudioSystem>();
}

void AudioSource::OnDisable() {
    Stop();
}

// Gives the voices back so that none in the pool still names a destroyed source as its owner.
void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.01f, 4.0f);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    minDistance_ = std::max(minDistance, 0.0f);
    // The maximum is raised to the minimum if it is smaller: 5 and 2 become 5 and 5.
    maxDistance_ = std::max(maxDistance, minDistance_);
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
    ignoreListenerPause_ = ignore;
    ApplyVoices();
}

void AudioSource::SetIgnoreListenerVolume(bool ignore) {
    ignoreListenerVolume_ = ignore;
    ApplyVoices();
}

float AudioSource::EffectiveGain(float volumeScale) const {
    const float listener = ignoreListenerVolume_ ? 1.0f : AudioListener::volume();
    const float distance = glm::length(transform().position() - AudioListener::Position());
    const float fade = Attenuation(rolloff_, minDistance_, maxDistance_, distance);
    // Blends between no fading at 0 and full fading at 1: a fade of 0.25 with a blend of 0.5 gives
    // 0.625.
    const float spatial = 1.0f + (fade - 1.0f) * spatialBlend_;
    return volume_ * volumeScale * listener * spatial;
}

int AudioSource::MainVoice() const {
    auto& all = VoicePool::All();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].owner == this && !all[i].oneShot) return static_cast<int>(i);
    return -1;
}

void AudioSource::ApplyVoices() {
    for (Voice& v : VoicePool::All())
        if (v.owner == this) VoicePool::Apply(v);
}

void AudioSource::Play() {
    // The old main voice goes before the checks below, so Play without a clip still ends the
    // previous sound. One-shots play on.
    if (const int main = MainVoice(); main >= 0) VoicePool::Release(main);
    if (!clip_ || !isActiveAndEnabled()) return;
    const int id = VoicePool::Acquire(this, clip_, false);
    if (id < 0) return;
    Voice& v = VoicePool::Get(id);
    VoicePool::Apply(v);
    alSourcePlay(v.source);
    VoicePool::Apply(v);  // starts held when the listener is paused
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    const int id = VoicePool::Acquire(this, std::move(clip), true);
    if (id < 0) return;
    Voice& v = VoicePool::Get(id);
    // There is no upper limit, so a scale above 1 can lift a one-shot over the source's own
    // volume.
    v.volumeScale = std::max(volumeScale, 0.0f);
    VoicePool::Apply(v);
    alSourcePlay(v.source);
    VoicePool::Apply(v);
}

void AudioSource::Stop() {
    VoicePool::ReleaseAll(this);
}

// Marks the voices held at this moment, one-shots included; a sound started later is not marked by
// this call.
void AudioSource::Pause() {
    for (Voice& v : VoicePool::All())
        if (v.owner == this) v.pausedBySource = true;
    ApplyVoices();
}

void AudioSource::UnPause() {
    for (Voice& v : VoicePool::All())
        if (v.owner == this) v.pausedBySource = false;
    ApplyVoices();
}

// Paused voices do not count, since OpenAL reports them as AL_PAUSED. One-shots do.
bool AudioSource::isPlaying() const {
    for (const Voice& v : VoicePool::All()) {
        if (v.owner != this) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return true;
    }
    return false;
}

float AudioSource::time() const {
    const int main = MainVoice();
    return main < 0 ? 0.0f : VoicePool::Time(VoicePool::Get(main));
}

// Moves the main voice only; without one the call does nothing and the time is not remembered for
// the next Play.
void AudioSource::SetTime(float seconds) {
    const int main = MainVoice();
    if (main >= 0) VoicePool::Seek(VoicePool::Get(main), seconds);
}

// Lists clips from the earliest started to the latest. Paused voices are included, and a clip
// playing on two voices appears twice.
std::vector<std::shared_ptr<AudioClip>> AudioSource::PlayingClips() const {
    std::vector<const Voice*> mine;
    for (const Voice& v : VoicePool::All())
        if (v.owner == this) mine.push_back(&v);
    std::sort(mine.begin(), mine.end(),
              [](const Voice* a, const Voice* b) { return a->started < b->started; });
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const Voice* v : mine) clips.push_back(v->clip);
    return clips;
}

}  // namespace engine::audio
