#include "game/track/scenery.h"

#include "engine/core/core.h"
#include "game/audio/audio_manager.h"

namespace game::track {

void Rotation::FixedUpdate() {
    if (visible_) transform().Rotate({0, 0, rotate_speed});
}

void ChildVoice::OnTriggerEnter(engine::physics::Collider&) {
    if (auto* sounds = audio::AudioManager::Instance) sounds->PlayVoiceSound(transform());
}

}  // namespace game::track
