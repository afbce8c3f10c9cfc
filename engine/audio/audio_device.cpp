#include "engine/audio/audio_device.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice_pool.h"
#include "engine/core/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <unistd.h>
#include <cstdlib>
#include <fstream>

namespace engine::audio {

namespace fs = std::filesystem;

namespace {

ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;
bool g_triedOpen = false;  // the library has read its configuration: drivers are fixed now
bool g_noDevice = false;   // tried and failed: stay silent, do not retry every sound
bool g_silent = false;     // asked for no sound: never try
bool g_waveDriver = false;
int g_voiceLimit = 32;
fs::path g_waveTarget;  // where Close puts the finished recording

// OpenAL Soft's wave writer always writes to the file of its configuration, which the library
// reads once per process; so it records into one file of ours and Close copies that out.
fs::path WaveScratch() {
    return fs::temp_directory_path() / ("openal-wave-" + std::to_string(getpid()) + ".wav");
}

bool ChooseWaveDriver() {
    const fs::path conf =
        fs::temp_directory_path() / ("openal-" + std::to_string(getpid()) + ".conf");
    std::ofstream out(conf);
    out << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
           "frequency = 44100\n[wave]\nfile = "
        << WaveScratch().string() << "\n";
    if (!out) {
        core::log::Error("Cannot write the audio configuration {}", conf.string());
        return false;
    }
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return true;
}

}  // namespace

bool AudioDevice::Open() {
    if (g_context) return true;
    if (g_noDevice || g_silent) return false;
    g_triedOpen = true;
    g_device = alcOpenDevice(nullptr);
    // The device mixes as many voices as the pool has, not the library's default of 256, each
    // of which keeps its own mixing buffers (about 8 MiB for all); no effect sends are used.
    const ALCint attributes[] = {
        ALC_MONO_SOURCES, g_voiceLimit, ALC_STEREO_SOURCES, 0, ALC_MAX_AUXILIARY_SENDS, 0, 0};
    if (g_device) g_context = alcCreateContext(g_device, attributes);
    if (!g_context || !alcMakeContextCurrent(g_context)) {
        if (g_context) alcDestroyContext(g_context);
        if (g_device) alcCloseDevice(g_device);
        g_context = nullptr;
        g_device = nullptr;
        core::log::Warn("No audio device: the game runs without sound");
        g_noDevice = true;
        return false;
    }
    static const bool closeAtExit = (std::atexit(&AudioDevice::Close), true);
    (void)closeAtExit;
    alDistanceModel(AL_NONE);  // sources compute their own fading with distance
    VoicePool::Create(g_voiceLimit);
    core::log::Info("Audio device: {}", alcGetString(g_device, ALC_DEVICE_SPECIFIER));
    return true;
}

bool AudioDevice::IsOpen() {
    return g_context != nullptr;
}

void AudioDevice::SetSilent(bool silent) {
    if (silent) Close();
    g_silent = silent;
}

bool AudioDevice::silent() {
    return g_silent;
}

void AudioDevice::Close() {
    if (!g_context) return;
    VoicePool::Destroy();
    AudioClip::DropAllBuffers();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(g_context);
    alcCloseDevice(g_device);
    g_context = nullptr;
    g_device = nullptr;
    if (g_waveTarget.empty()) return;
    std::error_code ec;
    fs::copy_file(WaveScratch(), g_waveTarget, fs::copy_options::overwrite_existing, ec);
    if (ec)
        core::log::Error("Cannot write the recording {}: {}", g_waveTarget.string(), ec.message());
    fs::remove(WaveScratch(), ec);
    g_waveTarget.clear();
}

bool AudioDevice::WriteToWav(const fs::path& file) {
    if (g_context) {
        core::log::Error("Recording to {} must start before the audio device opens", file.string());
        return false;
    }
    if (!g_waveDriver) {
        if (g_triedOpen) {
            core::log::Error("Recording to {} must be chosen before the first use of audio",
                             file.string());
            return false;
        }
        if (!ChooseWaveDriver()) return false;
        g_waveDriver = true;
    }
    g_waveTarget = file;
    return true;
}

void AudioDevice::SetVoiceLimit(int voices) {
    g_voiceLimit = std::max(1, voices);
}

int AudioDevice::voiceLimit() {
    return g_voiceLimit;
}

}  // namespace engine::audio
