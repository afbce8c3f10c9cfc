#pragma once
// A sound clip: 16-bit mono or stereo samples at one rate, from a file (any format libsndfile
// reads) or from samples in memory. A file clip reads only its header when loaded and decodes on
// first play, so a long music list costs nothing until a track plays; the samples then live in
// the audio device's buffer. A long file clip (music) never lives there whole: it plays from
// its file a few chunks at a time. A clip that cannot be read is logged and never plays. In a
// silent process (AudioDevice::SetSilent) a file clip opens its file only when its format is
// asked for: nothing there plays, and opening a compressed file costs as much as setting up its
// decoder.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

class AudioStream;

class AudioClip {
  public:
    // nullptr, logged, when the file is missing or not a mono or stereo sound.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);
    // Interleaved samples in [-1, 1] (clamped); nullptr, logged, when empty or not 1-2 channels.
    static std::shared_ptr<AudioClip> FromSamples(std::string name,
                                                  const std::vector<float>& samples, int channels,
                                                  int frequency);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return Header().channels; }
    int frequency() const { return Header().frequency; }
    int64_t frames() const { return Header().frames; }
    float length() const;
    const std::filesystem::path& path() const { return path_; }

    // File clips longer than this play from the file in chunks rather than from one buffer.
    static constexpr float kStreamAboveSeconds = 10.0f;
    bool streamed() const { return !path_.empty() && length() > kStreamAboveSeconds; }
    // A streamed clip's chunks queued on source; nullptr, logged once, when the file is damaged.
    std::shared_ptr<AudioStream> Stream(unsigned source, bool loop);

    // The device buffer, uploaded on first use; 0 when there is no device or the data is broken.
    unsigned Buffer();
    // The device is closing: every clip forgets its buffer; a later Buffer() uploads again.
    static void DropAllBuffers();

    struct Format {
        int channels = 1;
        int frequency = 44100;
        int64_t frames = 0;
    };

  private:
    AudioClip() = default;
    bool Decode();  // fills samples_ from the file
    // The file's format, read on first need when the clip was loaded unread.
    const Format& Header() const;

    std::string name_;
    std::filesystem::path path_;  // empty for a clip made from samples
    mutable Format format_;
    mutable bool unread_ = false;   // a silent process's file clip whose header waits
    std::vector<int16_t> samples_;  // kept for clips from memory; a file clip re-decodes
    unsigned buffer_ = 0;
    mutable bool broken_ = false;
};

}  // namespace engine::audio
