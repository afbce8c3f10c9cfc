/*
 * Keeps the class-wide volume, pause and list of enabled listeners. A change of volume or pause is
 * passed to the voices at once through VoicePool::ApplyAll.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/voice_pool.h"
#include "engine/core/game_object.h"

#include <algorithm>

namespace engine::audio {

void AudioListener::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    VoicePool::ApplyAll();
}

void AudioListener::SetPause(bool pause) {
    pause_ = pause;
    VoicePool::ApplyAll();
}

// The list is in order of enabling, so when the front listener is disabled the next oldest takes
// over.
glm::vec3 AudioListener::Position() {
    return enabled_.empty() ? glm::vec3(0.0f) : enabled_.front()->transform().position();
}

glm::quat AudioListener::Rotation() {
    return enabled_.empty() ? glm::quat(1, 0, 0, 0) : enabled_.front()->transform().rotation();
}

void AudioListener::Awake() {
    core::Engine::Install<AudioSystem>();
}

void AudioListener::OnEnable() {
    enabled_.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(enabled_, this);
}

void AudioListener::ResetState() {
    volume_ = 1.0f;
    pause_ = false;
    enabled_.clear();
}

}  // namespace engine::audio
