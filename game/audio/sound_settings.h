#pragma once
// The player's sound switches in player record `settings`: "snd" (effects) and "msc" (music),
// "1" on and "0" off; a record without the key counts as on, the default.
#include <string_view>

namespace game::audio {

bool SoundSettingOn(std::string_view key);

}  // namespace game::audio
