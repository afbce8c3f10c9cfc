/*
 * Records the device's output to wave files and compares peaks, to show that the sound switch
 * silences the clicks and leaves the music audible. Each recording is opened with WriteToWav and
 * closed before PeakOf reads it.
 */
#include "engine/audio/audio_device.h"
#include "tests/game/audio/audio_fixture.h"

#include <sndfile.h>

#include <chrono>
#include <thread>

namespace game_audio_test {
namespace {

// Returns -1 if the file cannot be opened, which differs from the 0 of pure silence. Frames are
// read one at a time into two floats, so the file may have at most two channels.
float PeakOf(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return -1;
    float peak = 0, x[2];
    while (sf_readf_float(f, x, 1) == 1) peak = std::max({peak, std::fabs(x[0]), std::fabs(x[1])});
    sf_close(f);
    return peak;
}

// What the player hears with sounds switched off: the music, and none of the clicks.
TEST_F(AudioGameTest, WithSoundOffOnlyTheMusicIsHeard) {
    const auto file =
        std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-music.wav");
    ASSERT_TRUE(engine::audio::AudioDevice::WriteToWav(file));
    game::audio::AudioManager* a = MakeAudio();
    game::audio::MusicManager* m = MakeMusic();
    a->setSound(false);
    a->PlayUI(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    m->PlayMusic();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    engine::audio::AudioDevice::Close();
    EXPECT_GT(PeakOf(file), 0.1f);
    std::filesystem::remove(file);

    const auto quiet =
        std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-ui.wav");
    // The sound switch is still off from the first part, so these clicks must leave no trace.
    ASSERT_TRUE(engine::audio::AudioDevice::WriteToWav(quiet));
    a->PlayUI(0);
    a->PlayUI(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    engine::audio::AudioDevice::Close();
    // Without this check a missing file, read as -1, would pass as silence.
    EXPECT_GE(PeakOf(quiet), 0.0f);
    EXPECT_LT(PeakOf(quiet), 1e-4f);
    std::filesystem::remove(quiet);
}

}  // namespace
}  // namespace game_audio_test
