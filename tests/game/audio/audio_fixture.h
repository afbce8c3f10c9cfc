#pragma once
// The long-lived sound objects as start-up makes them, with short generated clips in place of
// the synthesized ones so each test can tell which clip played.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "game/audio/audio_manager.h"
#include "game/audio/music_manager.h"
#include "game/core/saving.h"
#include "tests/support/engine_test.h"

#include <cmath>
#include <string>

namespace game_audio_test {

inline std::shared_ptr<engine::audio::AudioClip> Tone(const std::string& name, float seconds) {
    std::vector<float> s(size_t(seconds * 8000));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.4f * std::sin(0.3f * float(i));
    return engine::audio::AudioClip::FromSamples(name, s, 1, 8000);
}

inline game::audio::Clips Tones(const std::string& list, int count, float seconds = 2.0f) {
    game::audio::Clips clips;
    for (int i = 0; i < count; ++i) clips.push_back(Tone(list + std::to_string(i), seconds));
    return clips;
}

class AudioGameTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::core::Saving::LoadPlayerRecord(game::core::Saving::DefaultPlayerRecord());
        engine::core::Time::fixedDeltaTime = 0.1f;  // the lobby's physics step
    }
    game::audio::AudioManager* MakeAudio(int pool = 4) {
        auto* a =
            engine::core::GameObject::Create("audio")->AddComponent<game::audio::AudioManager>(
                pool);
        a->breakSoundClip = Tones("break", 27);
        a->specificClip = Tones("specific", 3);
        a->voiceClip = Tones("voice", 5);
        a->uiSelectionClip = Tones("ui", 3);
        return a;
    }
    // Tracks of 9 s: the next one is due 2 s in.
    game::audio::MusicManager* MakeMusic() {
        auto* m =
            engine::core::GameObject::Create("music")->AddComponent<game::audio::MusicManager>();
        m->musicList = Tones("track", 16, 9.0f);
        return m;
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::core::Engine::RunFixedStep();
    }
    static std::shared_ptr<engine::audio::AudioClip> Last(engine::audio::AudioSource* s) {
        auto clips = s->PlayingClips();
        return clips.empty() ? nullptr : clips.back();
    }
};

}  // namespace game_audio_test
