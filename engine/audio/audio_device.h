#pragma once
// The audio device, opened on first use and kept for the whole process: an engine reset stops
// every sound but keeps the device. With no device (no sound card) the game runs silently:
// one message in the log, and sources never sound. WriteToWav sends what plays to a WAV file
// instead of the speakers (OpenAL Soft's wave writer, in real time); Close finishes the file.
#include <filesystem>

namespace engine::audio {

class AudioDevice {
  public:
    static bool Open();  // idempotent; false when there is no device
    static bool IsOpen();
    // The process makes no sound at all (a headless run), said before its first sound: the
    // device closes and never opens again, so no clip is decoded and no mixing thread runs;
    // sources stay silent. Clips loaded while silent read their files only when asked about.
    static void SetSilent(bool silent);
    static bool silent();
    // Stops every sound and closes the device; a later use opens it again.
    static void Close();
    // From the next Open until its Close, what plays goes to file (16-bit stereo 44.1 kHz).
    // The writer must be chosen before the first use of audio in the process: false, logged,
    // when the device is open or a speaker device was already chosen.
    static bool WriteToWav(const std::filesystem::path& file);
    // Voices shared by all sources (a device has only so many); takes effect at the next Open.
    static void SetVoiceLimit(int voices);
    static int voiceLimit();
};

}  // namespace engine::audio
