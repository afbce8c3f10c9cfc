#pragma once
// Inside the audio engine: a long file clip played from its file a few chunks at a time, so a
// music track costs a fraction of a second of samples instead of the whole decoded track. The
// voice that plays it queues the chunks on its device source; Pump refills what was played,
// going back to the start for a looping source.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct sf_private_tag;

namespace engine::audio {

class AudioClip;

class AudioStream {
  public:
    // nullptr when the file cannot be opened or no longer matches the clip's header.
    static std::shared_ptr<AudioStream> Open(const AudioClip& clip);
    ~AudioStream();  // the source must no longer hold the chunks
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Queues chunks on source from frame on (the source is stopped and holds no buffer); false
    // when nothing could be read there.
    bool Start(unsigned source, int64_t frame, bool loop);
    // Refills the chunks the source has played and restarts a source that ran dry while more
    // was coming (a long frame); a source that played everything stays stopped.
    void Pump(unsigned source, bool loop);
    // Playback position in the clip, in seconds.
    float Time(unsigned source) const;

  private:
    struct Queued {
        unsigned buffer;
        int64_t start;  // first frame of the chunk in the file
        int64_t frames;
    };
    AudioStream() = default;
    bool Fill(unsigned source, unsigned buffer, bool loop);

    sf_private_tag* file_ = nullptr;
    int channels_ = 1;
    int frequency_ = 44100;
    int64_t next_ = 0;  // the frame the decoder reads next
    std::array<unsigned, 4> buffers_{};
    std::deque<Queued> queued_;  // in the source's queue order
    std::vector<int16_t> scratch_;
};

}  // namespace engine::audio
