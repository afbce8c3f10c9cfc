/*
 * Shares a fixed set of device sources among all audio sources. Acquire binds a clip or a stream
 * to a voice and leaves starting it to the caller; from then on Update refills streams, frees
 * voices that have stopped and applies the owner's settings to the rest. A voice is free exactly
 * when its owner is null, and its id is its index in voices_. Owners are raw pointers read at each
 * update, so an owner's voices must be released before it is destroyed.
 */
#include "engine/audio/voice_pool.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <AL/al.h>

#include <algorithm>

namespace engine::audio {

namespace {

// Stopping comes first because OpenAL refuses to change the buffer of a playing source. Detaching
// comes before the reset because the reset may destroy the stream, whose buffers cannot be deleted
// while queued. Only the device id survives.
void Unbind(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v = Voice{v.source};
}

// Our world is left-handed (+Z forward); OpenAL's is right-handed with the listener facing -Z.
glm::vec3 ListenerSpace(const glm::vec3& world) {
    // For an unrotated listener at the origin, a point 5 ahead, (0, 0, 5), becomes (0, 0, -5).
    glm::vec3 p = glm::inverse(AudioListener::Rotation()) * (world - AudioListener::Position());
    return {p.x, p.y, -p.z};
}

}  // namespace

void VoicePool::Create(int count) {
    voices_.assign(count, Voice{});
    for (Voice& v : voices_) {
        alGenSources(1, &v.source);
        // Positions count from the listener, as ListenerSpace delivers them, so (0, 0, 0) is at
        // the ears.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
}

void VoicePool::Destroy() {
    for (Voice& v : voices_) {
        Unbind(v);
        alDeleteSources(1, &v.source);
    }
    voices_.clear();
}

// Returns the voice's index. The voice is bound but silent, with volumeScale 1 and no pause.
int VoicePool::Acquire(AudioSource* owner, std::shared_ptr<AudioClip> clip, bool oneShot) {
    if (!AudioDevice::Open()) return -1;  // silent: not even the clip's header is read
    const bool streamed = clip->streamed();
    const unsigned buffer = streamed ? 0 : clip->Buffer();
    if (streamed ? !AudioDevice::Open() : !buffer) return -1;
    auto free = std::find_if(voices_.begin(), voices_.end(),
                             [](const Voice& v) { return v.owner == nullptr; });
    if (free == voices_.end()) {
        free = voices_.end();
        // Only one-shots can be taken over, the lowest start number first: of 7, 3 and 5, 3 goes.
        // If every voice plays a main clip, the new sound is dropped.
        for (auto it = voices_.begin(); it != voices_.end(); ++it)
            if (it->oneShot && (free == voices_.end() || it->started < free->started)) free = it;
        if (free == voices_.end()) {
            core::log::Warn("All {} voices are busy: {} is not played", voices_.size(),
                            clip->name());
            return -1;
        }
        Unbind(*free);
    }
    Voice& v = *free;
    // Unbind leaves the device's loop flag as it was. On a streamed voice a leftover flag would
    // repeat the queue, and no chunk would ever count as played.
    alSourcei(v.source, AL_LOOPING, AL_FALSE);
    if (streamed) {
        v.stream = clip->Stream(v.source, !oneShot && owner->loop());
        // The owner is not set yet, so the voice stays free.
        if (!v.stream) return -1;
    } else {
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    }
    v.owner = owner;
    v.clip = std::move(clip);
    v.oneShot = oneShot;
    v.started = ++starts_;
    return static_cast<int>(free - voices_.begin());
}

void VoicePool::Release(int id) {
    Unbind(voices_[id]);
}

void VoicePool::ReleaseAll(const AudioSource* owner) {
    for (Voice& v : voices_)
        if (v.owner == owner) Unbind(v);
}

void VoicePool::ReleaseAll() {
    for (Voice& v : voices_)
        if (v.owner) Unbind(v);
}

// Needs a voice with an owner. Blend scales the offset from the listener: a source 10 to the right
// at blend 0.5 is placed at 5, and at blend 0 it sits at the ears.
void VoicePool::Apply(Voice& v) {
    const AudioSource& s = *v.owner;
    const glm::vec3 rel = ListenerSpace(s.transform().position()) * s.spatialBlend();
    alSource3f(v.source, AL_POSITION, rel.x, rel.y, rel.z);
    alSourcef(v.source, AL_GAIN, s.EffectiveGain(v.volumeScale));
    alSourcef(v.source, AL_PITCH, s.pitch());
    // A streamed clip loops by going back to its start in the file, not in the device.
    if (!v.oneShot && !v.stream) alSourcei(v.source, AL_LOOPING, s.loop() ? AL_TRUE : AL_FALSE);

    // Either pause holds the voice, and it resumes only when both are lifted. Voices that are
    // stopped or not yet started are left alone.
    const bool hold = v.pausedBySource || (AudioListener::pause() && !s.ignoreListenerPause());
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (hold && state == AL_PLAYING) alSourcePause(v.source);
    if (!hold && state == AL_PAUSED) alSourcePlay(v.source);
}

void VoicePool::ApplyAll() {
    for (Voice& v : voices_)
        if (v.owner) Apply(v);
}

float VoicePool::Time(const Voice& v) {
    if (v.stream) return v.stream->Time(v.source);
    ALfloat seconds = 0;
    alGetSourcef(v.source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void VoicePool::Seek(Voice& v, float seconds) {
    seconds = std::clamp(seconds, 0.0f, v.clip->length());
    if (!v.stream) {
        alSourcef(v.source, AL_SEC_OFFSET, seconds);
        return;
    }
    // Read before the stop below, which would lose whether the voice was playing or paused.
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    // Kept on the last frame so there is something to read: seeking to 3 s in a 3 s clip at 44100
    // Hz gives frame 132300, which becomes 132299.
    const int64_t frame = std::min(static_cast<int64_t>(seconds * float(v.clip->frequency())),
                                   std::max<int64_t>(v.clip->frames() - 1, 0));
    const bool loop = !v.oneShot && v.owner->loop();
    if (!v.stream->Start(v.source, frame, loop)) {
        Unbind(v);  // the file ends before its header said: nothing left to play
        return;
    }
    if (state == AL_PLAYING || state == AL_PAUSED) alSourcePlay(v.source);
    // OpenAL pauses only a playing source, so a paused voice is started first and then paused at
    // the new position.
    if (state == AL_PAUSED) alSourcePause(v.source);
}

void VoicePool::Update() {
    for (Voice& v : voices_) {
        if (!v.owner) continue;
        // Pumping comes before the state check: a stream that ran dry is restarted here and would
        // otherwise be freed as finished.
        if (v.stream) v.stream->Pump(v.source, !v.oneShot && v.owner->loop());
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED)
            Unbind(v);
        else
            Apply(v);
    }
}

}  // namespace engine::audio
