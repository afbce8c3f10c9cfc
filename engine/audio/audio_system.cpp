/*
 * Passes the frame's audio step and the engine reset on to the voice pool and listener.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/voice_pool.h"

namespace engine::audio {

void AudioSystem::Audio() {
    VoicePool::Update();
}

void AudioSystem::Reset() {
    VoicePool::ReleaseAll();
    AudioListener::ResetState();
}

}  // namespace engine::audio
