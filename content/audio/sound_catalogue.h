#pragma once
// The game's synthesized sounds, by name: the manifest that sledge-synth writes next to the
// clip files (generated/audio/manifest.json) names every clip and the game's clip lists
// ("itemClip", "breakSoundClip", "musicList", ...) in id order. Clips load lazily and are shared;
// a missing manifest, list or file is logged once and reads as no clip, never a crash.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {
class AudioClip;
}

namespace content::audio {

class SoundCatalogue {
  public:
    // The clips of a list in id order (a slot whose file is missing holds nullptr); empty when
    // the list is unknown.
    static std::vector<std::shared_ptr<engine::audio::AudioClip>> List(const std::string& name);
    static std::shared_ptr<engine::audio::AudioClip> Clip(const std::string& name);
    // Where the clips are read from (the build's generated/audio unless changed, for tests).
    static std::filesystem::path Directory();
    static void SetDirectory(const std::filesystem::path& dir);
};

}  // namespace content::audio
