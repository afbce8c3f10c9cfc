/*
 * Decodes a long clip from its file in chunks and feeds them through a fixed set of device
 * buffers. Start seeks and queues the first chunks, Pump swaps each played buffer for a newly
 * decoded one, and both go through Fill. queued_ mirrors the device queue from front to back,
 * which lets Time turn a queue offset into a file position.
 */
#include "engine/audio/audio_stream.h"

#include "engine/audio/audio_clip.h"

#include <AL/al.h>
#include <sndfile.h>

namespace engine::audio {

namespace {

// Four chunks of this many frames: about 1.5 s of a 44.1 kHz track queued, enough to ride out
// a slow frame, and 256 KB for a stereo track.
constexpr int64_t kChunkFrames = 16384;

}  // namespace

std::shared_ptr<AudioStream> AudioStream::Open(const AudioClip& clip) {
    SF_INFO info{};
    SNDFILE* f = sf_open(clip.path().c_str(), SFM_READ, &info);
    if (!f) return nullptr;
    // No stream owns the handle yet, so a mismatch has to close it here.
    if (info.channels != clip.channels() || info.samplerate != clip.frequency()) {
        sf_close(f);
        return nullptr;
    }
    std::shared_ptr<AudioStream> s(new AudioStream);
    s->file_ = f;
    s->channels_ = info.channels;
    s->frequency_ = info.samplerate;
    s->scratch_.resize(size_t(kChunkFrames) * size_t(info.channels));
    alGenBuffers(static_cast<ALsizei>(s->buffers_.size()), s->buffers_.data());
    return s;
}

AudioStream::~AudioStream() {
    alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    sf_close(file_);
}

// A chunk never wraps: the end of the file goes out short and the next call rewinds if looping. A
// 40000-frame track gives 16384, 16384 and 7232 frames, then starts again at 0. A file that yields
// nothing at frame 0 is not rewound.
bool AudioStream::Fill(unsigned source, unsigned buffer, bool loop) {
    sf_count_t got = sf_readf_short(file_, scratch_.data(), kChunkFrames);
    if (got <= 0 && loop && next_ > 0 && sf_seek(file_, 0, SEEK_SET) == 0) {
        next_ = 0;
        got = sf_readf_short(file_, scratch_.data(), kChunkFrames);
    }
    if (got <= 0) return false;
    alBufferData(buffer, channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, scratch_.data(),
                 static_cast<ALsizei>(got * channels_ * sizeof(int16_t)), frequency_);
    alSourceQueueBuffers(source, 1, &buffer);
    queued_.push_back({buffer, next_, got});
    next_ += got;
    return true;
}

bool AudioStream::Start(unsigned source, int64_t frame, bool loop) {
    queued_.clear();
    if (sf_seek(file_, frame, SEEK_SET) < 0) return false;
    next_ = frame;
    for (unsigned b : buffers_)
        if (!Fill(source, b, loop)) break;
    return !queued_.empty();
}

void AudioStream::Pump(unsigned source, bool loop) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !queued_.empty(); --processed) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source, 1, &b);
        // Dropped even if the refill fails, so queued_ runs empty once a track that does not loop
        // has ended.
        queued_.pop_front();
        Fill(source, b, loop);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED && !queued_.empty()) alSourcePlay(source);
}

// Walks the queue to the chunk holding the offset. At 44100 Hz, offset 20000 with a first chunk of
// 16384 frames falls 3616 frames into the second; if that one starts at 49152, the result is 52768
// / 44100, about 1.2 s.
float AudioStream::Time(unsigned source) const {
    ALint offset = 0;  // frames from the start of the queue
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    int64_t left = offset;
    for (const Queued& q : queued_) {
        if (left < q.frames) return static_cast<float>(q.start + left) / float(frequency_);
        left -= q.frames;
    }
    return queued_.empty() ? 0.0f
                           : static_cast<float>(queued_.back().start + queued_.back().frames) /
                                 float(frequency_);
}

}  // namespace engine::audio
