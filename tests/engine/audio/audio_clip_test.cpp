#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/voice_pool.h"
#include "engine/core/log.h"
#include "tests/support/engine_test.h"

#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::core::GameObject;
using engine::core::LogCapture;
namespace fs = std::filesystem;

namespace {

class AudioClipTest : public testing_support::EngineTest {
  protected:
    fs::path Temp(const std::string& name) {
        return fs::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
    }
    fs::path WriteWav(const std::string& name, int channels, int rate, int frames) {
        const fs::path path = Temp(name);
        SF_INFO info{};
        info.channels = channels;
        info.samplerate = rate;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        std::vector<float> data(size_t(frames) * channels);
        for (size_t i = 0; i < data.size(); ++i) data[i] = 0.5f * std::sin(0.05f * float(i));
        sf_writef_float(f, data.data(), frames);
        sf_close(f);
        return path;
    }
};

TEST_F(AudioClipTest, FileClipReportsItsFormatAndPlays) {
    auto clip = AudioClip::Load(WriteWav("tone.wav", 2, 22050, 11025));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->frames(), 11025);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->name(), std::to_string(::getpid()) + "-tone");

    auto* src = GameObject::Create("s")->AddComponent<AudioSource>();
    src->SetClip(clip);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
}

// A missing, foreign or damaged file must leave a clear message and never crash the game.
TEST_F(AudioClipTest, BrokenFilesAreLoggedAndNeverPlay) {
    const fs::path text = Temp("notes.ogg");
    std::ofstream(text) << "not a sound at all";

    LogCapture log;
    EXPECT_EQ(AudioClip::Load(Temp("missing.wav")), nullptr);
    EXPECT_TRUE(log.Contains("missing.wav cannot be read"));
    EXPECT_EQ(AudioClip::Load(text), nullptr);
    EXPECT_TRUE(log.Contains("notes.ogg"));

    // The header promises samples that never follow: a short clip (one buffer) and a long one
    // (played from the file).
    for (const int seconds : {1, 12}) {
        SCOPED_TRACE(seconds);
        const std::string name = "cut" + std::to_string(seconds) + ".wav";
        const fs::path truncated = WriteWav(name, 1, 44100, 44100 * seconds);
        fs::resize_file(truncated, 44);
        LogCapture cutLog;
        auto cut = AudioClip::Load(truncated);
        if (cut) {  // a reader may accept the header; then the play is what must fail cleanly
            auto* src = GameObject::Create("s")->AddComponent<AudioSource>();
            src->SetClip(cut);
            src->Play();
            EXPECT_FALSE(src->isPlaying());
            src->Play();
            EXPECT_EQ(cutLog.Count("damaged"), 1u);
        } else {
            EXPECT_TRUE(cutLog.Contains(name));
        }
    }
}

// A long clip plays from its file in chunks: it must sound, report and seek its position, and
// either stop at its end or go round to its start, like a clip held whole.
TEST_F(AudioClipTest, LongClipsPlayFromTheFile) {
    auto shortClip = AudioClip::Load(WriteWav("jingle.wav", 1, 8000, 8000 * 2));
    auto longClip = AudioClip::Load(WriteWav("track.wav", 2, 8000, 8000 * 12));
    ASSERT_TRUE(shortClip && longClip);
    EXPECT_FALSE(shortClip->streamed());
    EXPECT_TRUE(longClip->streamed());

    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        auto* src = GameObject::Create("music")->AddComponent<AudioSource>();
        src->SetClip(longClip);
        src->SetLoop(loop);
        src->Play();
        ASSERT_TRUE(src->isPlaying());
        src->SetTime(6.0f);  // past everything queued at the start
        EXPECT_NEAR(src->time(), 6.0f, 0.05f);
        src->Pause();
        src->SetTime(11.8f);
        EXPECT_NEAR(src->time(), 11.8f, 0.05f);
        EXPECT_FALSE(src->isPlaying());  // a seek keeps a paused clip paused
        src->UnPause();

        // Play over the end, feeding the device as the game's audio update does.
        bool wrapped = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (src->isPlaying() && !wrapped && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            engine::audio::VoicePool::Update();
            wrapped = src->time() < 1.0f && src->isPlaying();
        }
        engine::audio::VoicePool::Update();
        EXPECT_EQ(wrapped, loop);
        EXPECT_EQ(src->isPlaying(), loop);
        EXPECT_EQ(src->PlayingClips().empty(), !loop);  // a finished voice went back to the pool
        src->Stop();
    }
}

// A silent process (a headless run) opens no sound file until a clip's format is asked for,
// and then reports the same format or the same fault as a loaded clip does; nothing plays.
TEST_F(AudioClipTest, ASilentProcessReadsAClipOnlyWhenAskedAndNeverPlaysIt) {
    const fs::path tone = WriteWav("quiet.wav", 1, 8000, 4000);
    const fs::path text = Temp("quiet-notes.ogg");
    std::ofstream(text) << "not a sound at all";
    struct Silent {
        Silent() { engine::audio::AudioDevice::SetSilent(true); }
        ~Silent() { engine::audio::AudioDevice::SetSilent(false); }
    } silent;
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(Temp("quiet-missing.wav")), nullptr);
    EXPECT_TRUE(log.Contains("quiet-missing.wav cannot be read"));

    auto clip = AudioClip::Load(tone);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->channels(), 1);
    auto* src = GameObject::Create("s")->AddComponent<AudioSource>();
    src->SetClip(clip);
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FALSE(engine::audio::AudioDevice::IsOpen());

    auto noise = AudioClip::Load(text);
    ASSERT_TRUE(noise) << "not opened yet";
    EXPECT_FALSE(log.Contains("quiet-notes.ogg"));
    EXPECT_EQ(noise->frames(), 0);
    EXPECT_TRUE(log.Contains("quiet-notes.ogg"));
    src->SetClip(noise);
    src->Play();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioClipTest, ClipsFromSamplesRejectWhatCannotPlay) {
    LogCapture log;
    EXPECT_EQ(AudioClip::FromSamples("empty", {}, 1, 44100), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("surround", std::vector<float>(60, 0.1f), 6, 44100), nullptr);
    EXPECT_EQ(log.Count("not mono or stereo"), 2u);
    // A trailing half frame is dropped, not read past the end.
    auto odd = AudioClip::FromSamples("odd", std::vector<float>(5, 2.0f), 2, 100);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->frames(), 2);
    EXPECT_FLOAT_EQ(odd->length(), 0.02f);
}

}  // namespace
