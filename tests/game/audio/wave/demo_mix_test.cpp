/*
 * Plays music, interface clicks, item sounds and a positioned break sound into a wave file, then
 * measures the level of the result. WriteToWav comes before the components are made, and Close
 * comes before the file is read back. The sounds are spaced by real sleeps, because the recording
 * goes on while the test waits.
 */
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "tests/game/audio/audio_fixture.h"

#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace game_audio_test {
namespace {

// The synthesized lobby track with clicks, coins and a breaking fence over it, recorded as a
// player would hear it. Set SLEDGE_AUDIO_DEMO_WAV to keep the recording.
TEST_F(AudioGameTest, TheSynthesizedMixRecordsCleanly) {
    const char* keep = std::getenv("SLEDGE_AUDIO_DEMO_WAV");
    // The process id in the name keeps test runs going on at the same time from writing to one
    // file.
    const auto file =
        keep ? std::filesystem::path(keep)
             : std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-demo.wav");
    ASSERT_TRUE(engine::audio::AudioDevice::WriteToWav(file));
    auto* ears =
        engine::core::GameObject::Create("camera")->AddComponent<engine::audio::AudioListener>();
    auto* a = engine::core::GameObject::Create("audio")->AddComponent<game::audio::AudioManager>();
    auto* m = engine::core::GameObject::Create("music")->AddComponent<game::audio::MusicManager>();
    ASSERT_EQ(m->musicList.size(), 16u);
    auto& fence = engine::core::GameObject::Create("fence")->transform();
    fence.SetPosition({4, 0, 8});

    m->PlayMusic();
    // Five pauses of 400 ms and a last one of 800 ms give about 2.8 s of mix.
    const auto beat = std::chrono::milliseconds(400);
    for (int id : {0, 2}) {
        a->PlayUI(id);
        std::this_thread::sleep_for(beat);
    }
    for (int id : {0, 1, 2}) {
        a->PlayItemSound(id);
        std::this_thread::sleep_for(beat);
    }
    a->PlayBreakSound(game::audio::AudioManager::breakID::fence, fence);
    std::this_thread::sleep_for(beat * 2);
    (void)ears;
    // Ends the recording, so that the reader below finds a finished file.
    engine::audio::AudioDevice::Close();

    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    // Samples are interleaved, so a stereo file holds two floats for each frame.
    std::vector<float> s(size_t(info.frames * info.channels));
    sf_readf_float(f, s.data(), info.frames);
    sf_close(f);
    float peak = 0;
    double sum = 0;
    size_t clipped = 0;
    for (float x : s) {
        peak = std::max(peak, std::fabs(x));
        sum += double(x) * x;
        clipped += std::fabs(x) > 0.999f;
    }
    const double rms = std::sqrt(sum / double(s.size()));
    std::printf("demo mix: %.2f s, peak %.3f, rms %.3f (%.1f dBFS)\n",
                double(info.frames) / info.samplerate, peak, rms, 20 * std::log10(rms));
    EXPECT_EQ(info.channels, 2);
    // An rms of 0.03 is about -30.5 dBFS, so a silent or nearly silent recording fails here.
    EXPECT_GT(rms, 0.03);
    EXPECT_EQ(clipped, 0u);
    if (!keep) std::filesystem::remove(file);
}

}  // namespace
}  // namespace game_audio_test
