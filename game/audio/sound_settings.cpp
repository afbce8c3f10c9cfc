/*
 * Looks up one sound switch in the saved settings; only a stored "0" turns it off.
 */
#include "game/audio/sound_settings.h"

#include "game/core/saving.h"

namespace game::audio {

bool SoundSettingOn(std::string_view key) {
    using game::core::Saving;
    return !Saving::hasData(Saving::Player::settings, key) ||
           Saving::getData(Saving::Player::settings, key) != "0";
}

}  // namespace game::audio
