/*
 * Plays sounds through the real mixing path into a WAV file and judges them by what the file
 * holds. SetUp() points the device at a temporary file, Record() plays a tone, waits in real time,
 * closes the device and hands the file to Measure(), which returns peaks and length. The order
 * matters: listener and source must be set up before Record(), because the file is finished when
 * it returns.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "tests/support/engine_test.h"

#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace engine::audio;
using engine::core::GameObject;
namespace fs = std::filesystem;

namespace {

struct Levels {
    float peakLeft = 0, peakRight = 0;
    sf_count_t frames = 0;
};

// Reads one frame at a time and keeps the largest absolute sample per side. A file that can't be
// opened gives all zeros, so callers also check the frame count to tell silence from no recording.
Levels Measure(const fs::path& path) {
    Levels out;
    // libsndfile wants the info zeroed before it opens a file for reading.
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return out;
    std::vector<float> frame(info.channels);
    while (sf_readf_float(f, frame.data(), 1) == 1) {
        out.peakLeft = std::max(out.peakLeft, std::fabs(frame[0]));
        // back() is the right channel in stereo; in a mono file it is the same sample as frame[0].
        out.peakRight = std::max(out.peakRight, std::fabs(frame.back()));
        ++out.frames;
    }
    sf_close(f);
    return out;
}

// Records what plays for a moment of real time (the writer runs at the speed of a sound card).
class RecordingTest : public testing_support::EngineTest {
  protected:
    // Process id and test name keep tests that run at the same time out of each other's file.
    fs::path file = fs::temp_directory_path() /
                    (std::to_string(::getpid()) + "-" +
                     testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav");

    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(AudioDevice::WriteToWav(file));
    }
    void TearDown() override {
        fs::remove(file);
        EngineTest::TearDown();
    }
    static std::shared_ptr<AudioClip> Tone() {
        // 22050 samples at 44100 Hz last half a second, longer than the 400 ms that Record()
        // waits.
        std::vector<float> s(22050);
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(0.06f * float(i));
        return AudioClip::FromSamples("tone", s, 1, 44100);
    }
    Levels Record(AudioSource* s) {
        s->PlayOneShot(Tone());
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        AudioDevice::Close();
        return Measure(file);
    }
};

TEST_F(RecordingTest, APlayedSoundReachesTheFile) {
    const Levels l = Record(GameObject::Create("s")->AddComponent<AudioSource>());
    EXPECT_GT(l.frames, 4410);
    EXPECT_GT(l.peakLeft, 0.1f);
    EXPECT_GT(l.peakRight, 0.1f);
}

TEST_F(RecordingTest, ListenerVolumeZeroIsSilence) {
    AudioListener::SetVolume(0.0f);
    const Levels l = Record(GameObject::Create("s")->AddComponent<AudioSource>());
    EXPECT_GT(l.frames, 4410);
    EXPECT_LT(std::max(l.peakLeft, l.peakRight), 1e-4f);
}

// A source at world +Z is on the left of a listener that turned to face +X: positions are
// heard in the listener's frame, and turning it the wrong way round moves the sound right.
TEST_F(RecordingTest, PositionalSoundsPanFromTheListenersView) {
    auto* ears = GameObject::Create("ears")->AddComponent<AudioListener>();
    ears->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->SetSpatialBlend(1.0f);
    s->transform().SetPosition({0, 0, 3});
    // States the assumption behind the test: after the turn, the listener's right is world -Z. If
    // the axes were otherwise, the left and right check below would mean nothing.
    ASSERT_NEAR(glm::dot(ears->transform().right(), glm::vec3(0, 0, 1)), -1.0f, 1e-4f);
    const Levels l = Record(s);
    EXPECT_GT(l.peakLeft, 2.0f * l.peakRight);
}

}  // namespace
