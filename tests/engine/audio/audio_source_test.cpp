/*
 * Checks how audio sources start, pause, stop and compete for voices, and how their gain is worked
 * out. The fixture tests get sources from Source(), drive them with calls and read the outcome
 * back from the source itself or from the voices in VoicePool. Listener volume and pause, the
 * voice pool and the voice limit are reached through static calls, so they are shared state rather
 * than part of one source.
 */
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/voice_pool.h"
#include "engine/core/log.h"
#include "tests/support/engine_test.h"

#include <cmath>

using namespace engine::audio;
using engine::core::GameObject;

namespace {

// Makes a mono sine at 8000 Hz in memory, so no sound file is needed. The default of 2 seconds
// gives 16000 samples.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds = 2.0f) {
    std::vector<float> s(size_t(seconds * 8000));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(0.2f * float(i));
    return AudioClip::FromSamples(name, s, 1, 8000);
}

class AudioSourceTest : public testing_support::EngineTest {
  protected:
    AudioSource* Source(const std::string& name = "src") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->SetClip(Tone(name));
        return s;
    }
};

TEST(Attenuation, FollowsTheRolloffCurves) {
    struct Case {
        AudioRolloff rolloff;
        float distance, expected;
    };
    // With a min distance of 2 and a max of 20, Inverse is min / distance: 2 / 4 = 0.5. Linear
    // falls evenly across the 18 units between them: at 11 it is 1 - 9 / 18 = 0.5.
    const Case cases[] = {
        {AudioRolloff::Inverse, 0.5f, 1.0f},  {AudioRolloff::Inverse, 2.0f, 1.0f},
        {AudioRolloff::Inverse, 4.0f, 0.5f},  {AudioRolloff::Inverse, 20.0f, 0.1f},
        {AudioRolloff::Inverse, 99.0f, 0.1f},  // held beyond the max distance
        {AudioRolloff::Linear, 2.0f, 1.0f},   {AudioRolloff::Linear, 11.0f, 0.5f},
        {AudioRolloff::Linear, 20.0f, 0.0f},  {AudioRolloff::Linear, 99.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Attenuation(c.rolloff, 2.0f, 20.0f, c.distance), c.expected, 1e-5f)
            << "distance " << c.distance;
    // Min equal to max leaves Linear no range to divide by; past that point the answer must be a
    // plain 0, not NaN.
    EXPECT_FLOAT_EQ(Attenuation(AudioRolloff::Linear, 5.0f, 5.0f, 6.0f), 0.0f);
}

TEST_F(AudioSourceTest, PlayStopPauseAndOneShots) {
    AudioSource* s = Source();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());

    auto a = Tone("a"), b = Tone("b");
    s->PlayOneShot(a);
    s->PlayOneShot(b, 0.5f);
    // The source's own clip is listed first, then the one-shots in the order they were started.
    const auto clips = s->PlayingClips();
    ASSERT_EQ(clips.size(), 3u);  // one-shots layer over the clip
    EXPECT_EQ(clips[1], a);
    EXPECT_EQ(clips[2], b);

    s->Play();  // restarts the clip, keeps the one-shots
    EXPECT_EQ(s->PlayingClips().size(), 3u);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->PlayingClips().empty());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsTheSound) {
    AudioSource* s = Source();
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // a disabled source does not sound
    EXPECT_FALSE(s->isPlaying());

    AudioSource* t = Source("t");
    t->Play();
    // The component goes with its object, so t must not be used from here on; the check looks at
    // the voices' owners instead.
    GameObject::DestroyImmediate(&t->gameObject());
    RunFrames(1);
    for (const Voice& v : VoicePool::All()) EXPECT_EQ(v.owner, nullptr);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    AudioSource* world = Source("world");
    AudioSource* ui = Source("ui");
    ui->SetIgnoreListenerPause(true);
    world->Play();
    ui->Play();
    AudioListener::SetPause(true);
    EXPECT_FALSE(world->isPlaying());
    EXPECT_TRUE(ui->isPlaying());
    world->PlayOneShot(Tone("late"));  // started during the pause: held too
    EXPECT_FALSE(world->isPlaying());
    RunFrames(2);
    EXPECT_FALSE(world->isPlaying());

    // Two separate pauses now hold this source, and lifting the listener's leaves the other in
    // force until UnPause().
    world->Pause();  // its own pause outlasts the listener's
    AudioListener::SetPause(false);
    EXPECT_FALSE(world->isPlaying());
    world->UnPause();
    EXPECT_TRUE(world->isPlaying());
}

TEST_F(AudioSourceTest, GainFollowsListenerVolumeAndDistance) {
    auto* ears = GameObject::Create("ears")->AddComponent<AudioListener>();
    ears->transform().SetPosition({10, 0, 0});
    AudioSource* s = Source();
    s->SetVolume(0.8f);
    s->SetDistances(1.0f, 50.0f);
    s->transform().SetPosition({10, 0, 5});  // 5 m from the listener

    // The blend mixes between 1 and the distance factor, here 1 / 5 = 0.2. A blend of 0.5 gives
    // 0.6, so a one-shot scale of 0.5 ends at 0.5 * 0.8 * 0.6 = 0.24.
    EXPECT_NEAR(s->EffectiveGain(), 0.8f, 1e-5f);  // plain: distance does not matter
    s->SetSpatialBlend(1.0f);
    EXPECT_NEAR(s->EffectiveGain(), 0.8f / 5.0f, 1e-5f);
    s->SetSpatialBlend(0.5f);
    EXPECT_NEAR(s->EffectiveGain(0.5f), 0.5f * 0.8f * 0.6f, 1e-5f);

    AudioListener::SetVolume(0.0f);
    EXPECT_FLOAT_EQ(s->EffectiveGain(), 0.0f);
    s->SetIgnoreListenerVolume(true);
    EXPECT_NEAR(s->EffectiveGain(), 0.8f * 0.6f, 1e-5f);
}

TEST_F(AudioSourceTest, EngineResetRestoresTheListenerAndSilencesEverything) {
    AudioSource* s = Source();
    s->Play();
    AudioListener::SetVolume(0.2f);
    AudioListener::SetPause(true);
    engine::core::Engine::Reset();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    for (const Voice& v : VoicePool::All()) EXPECT_EQ(v.owner, nullptr);
}

TEST_F(AudioSourceTest, ABusyPoolTakesOverTheOldestOneShotNeverAClip) {
    // The device is closed before the limit changes, both here and at the end of the test.
    AudioDevice::Close();
    AudioDevice::SetVoiceLimit(3);
    AudioSource* music = Source("music");
    AudioSource* fx = Source("fx");
    music->Play();
    auto first = Tone("first"), second = Tone("second"), third = Tone("third");
    fx->PlayOneShot(first);
    fx->PlayOneShot(second);
    fx->PlayOneShot(third);  // no voice free: the oldest one-shot goes
    EXPECT_EQ(fx->PlayingClips(), (std::vector<std::shared_ptr<AudioClip>>{second, third}));
    EXPECT_TRUE(music->isPlaying());

    // Stopping fx frees two of the three voices; the next two one-shots fill the pool again beside
    // the music.
    fx->Stop();
    fx->PlayOneShot(first);
    fx->PlayOneShot(second);
    AudioSource* other = Source("other");
    other->Play();  // the last voice is a one-shot: a clip may take it
    EXPECT_TRUE(other->isPlaying());
    EXPECT_EQ(fx->PlayingClips().size(), 1u);
    music->Stop();
    other->Stop();
    AudioDevice::Close();
    // Puts the shared limit back to 32. The checks above are EXPECT, not ASSERT, so a failed one
    // still lets the test get this far.
    AudioDevice::SetVoiceLimit(32);
}

TEST_F(AudioSourceTest, TimeFollowsPlaybackAndSeeks) {
    AudioSource* s = Source();
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    s->Play();
    s->SetTime(1.5f);
    // Playback may move on between the seek and the read, hence the wide tolerance.
    EXPECT_NEAR(s->time(), 1.5f, 0.05f);
    s->SetTime(99.0f);  // clamped to the clip
    EXPECT_LE(s->time(), 2.0f);
}

}  // namespace
