/*
 * Finds sounds by name in a JSON manifest, parsed on first use, and hands out shared clips from a
 * cache. Lists resolve their entries through the same cache, so a clip reached by list or by name
 * is one object. The state is replaced whole on an engine reset or a change of directory, and the
 * next lookup then reads the manifest again.
 */
#include "content/audio/sound_catalogue.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <optional>

namespace content::audio {

using engine::audio::AudioClip;

namespace {

struct State {
    std::filesystem::path dir;
    // Unset means not read yet; an empty object means that reading failed.
    std::optional<nlohmann::json> manifest;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};

State& S() {
    static State s;
    return s;
}

const engine::core::OnReset reset([] { S() = State{}; });

const nlohmann::json& Manifest() {
    State& s = S();
    if (s.manifest) return *s.manifest;
    const auto path = SoundCatalogue::Directory() / "manifest.json";
    std::ifstream in(path);
    // Stored before anything can fail: if the file is missing or parse throws, this empty object
    // stays, and later calls neither retry nor log again.
    s.manifest = nlohmann::json::object();
    if (!in) {
        engine::core::log::Error("Sound manifest {} is missing: the game plays no sounds",
                                 path.string());
        return *s.manifest;
    }
    try {
        s.manifest = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        engine::core::log::Error("Sound manifest {} is damaged: {}", path.string(), e.what());
    }
    return *s.manifest;
}

}  // namespace

std::filesystem::path SoundCatalogue::Directory() {
    return S().dir.empty() ? engine::platform::Paths::GeneratedDir() / "audio" : S().dir;
}

void SoundCatalogue::SetDirectory(const std::filesystem::path& dir) {
    // The manifest and clips belong to the old directory, so both go; an empty dir brings back the
    // default one.
    S() = State{};
    S().dir = dir;
}

std::shared_ptr<AudioClip> SoundCatalogue::Clip(const std::string& name) {
    State& s = S();
    if (auto it = s.clips.find(name); it != s.clips.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    const nlohmann::json& m = Manifest();
    if (m.contains("clips") && m["clips"].contains(name) && m["clips"][name].contains("file"))
        clip = AudioClip::Load(Directory() / m["clips"][name]["file"].get<std::string>());
    else if (!m.empty())
        engine::core::log::Error("Sound {} is not in the manifest", name);
    s.clips[name] = clip;  // also a miss, so it is logged once
    return clip;
}

std::vector<std::shared_ptr<AudioClip>> SoundCatalogue::List(const std::string& name) {
    std::vector<std::shared_ptr<AudioClip>> out;
    const nlohmann::json& m = Manifest();
    if (!m.contains("lists") || !m["lists"].contains(name)) {
        if (!m.empty()) engine::core::log::Error("Sound list {} is not in the manifest", name);
        return out;
    }
    for (const auto& clip : m["lists"][name]) out.push_back(Clip(clip.get<std::string>()));
    return out;
}

}  // namespace content::audio
