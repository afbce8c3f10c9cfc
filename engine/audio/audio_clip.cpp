/*
 * Holds one sound and hands it to OpenAL either as a whole device buffer or as a stream from its
 * file. Load reads just the header, or only checks that the file exists when the process is
 * silent; Buffer decodes and uploads later, and Stream opens an AudioStream on the clip. These
 * paths share broken_: once it is set, no further decode or stream is tried. Clips register in
 * LiveClips so that DropAllBuffers can reach them when the device closes.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace engine::audio {

namespace {

std::unordered_set<AudioClip*>& LiveClips() {
    // Never destroyed: the device closes at exit, after static objects may be gone.
    static auto* clips = new std::unordered_set<AudioClip*>;
    return *clips;
}

// Clamping first keeps loud input from wrapping round in 16 bits; 0.5 becomes 16384 and -1 becomes
// -32767.
int16_t ToPcm(float s) {
    return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

namespace {
// The header's format, or nothing (logged) when the file is unreadable or not mono or stereo.
std::optional<AudioClip::Format> ReadFormat(const std::filesystem::path& path) {
    // libsndfile expects the format field to be zero when it opens a file for reading, hence the
    // braces.
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        core::log::Error("Sound file {} cannot be read: {}", path.string(), sf_strerror(nullptr));
        return std::nullopt;
    }
    sf_close(f);
    if (info.frames <= 0 || info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        core::log::Error("Sound file {} is not a mono or stereo sound ({} channels, {} frames)",
                         path.string(), info.channels, static_cast<long long>(info.frames));
        return std::nullopt;
    }
    return AudioClip::Format{info.channels, info.samplerate, info.frames};
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    std::shared_ptr<AudioClip> clip(new AudioClip);
    if (AudioDevice::silent()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            core::log::Error("Sound file {} cannot be read: no such file", path.string());
            return nullptr;
        }
        clip->unread_ = true;
    } else if (const auto format = ReadFormat(path)) {
        clip->format_ = *format;
    } else {
        return nullptr;
    }
    clip->name_ = path.stem().string();
    clip->path_ = path;
    // The set holds raw pointers and does not keep clips alive; the destructor takes each one out
    // again.
    LiveClips().insert(clip.get());
    return clip;
}

// Clearing unread_ first means the file is tried only once. If that fails, the default format
// stays, with 0 frames, so length() is 0 and streamed() is false.
const AudioClip::Format& AudioClip::Header() const {
    if (unread_) {
        unread_ = false;
        if (const auto format = ReadFormat(path_))
            format_ = *format;
        else
            broken_ = true;
    }
    return format_;
}

// The division is by a positive rate, as both ReadFormat and FromSamples reject others. 441000
// frames at 44100 Hz give 10 s, which is not above the streaming limit.
float AudioClip::length() const {
    const Format& f = Header();
    return static_cast<float>(f.frames) / static_cast<float>(f.frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name,
                                                  const std::vector<float>& samples, int channels,
                                                  int frequency) {
    if (channels < 1 || channels > 2 || frequency <= 0 || samples.size() < size_t(channels)) {
        core::log::Error("Clip {}: no samples or not mono or stereo", name);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->name_ = std::move(name);
    // Only whole frames count: 7 samples in stereo make 3 frames, and the seventh is dropped.
    clip->format_ = {channels, frequency, static_cast<int64_t>(samples.size() / channels)};
    clip->samples_.resize(clip->format_.frames * channels);
    std::transform(samples.begin(), samples.begin() + clip->samples_.size(), clip->samples_.begin(),
                   ToPcm);
    LiveClips().insert(clip.get());
    return clip;
}

AudioClip::~AudioClip() {
    LiveClips().erase(this);
    // Once the device has closed, its buffers are already gone and there is no context to delete
    // them in.
    if (buffer_ && AudioDevice::IsOpen()) alDeleteBuffers(1, &buffer_);
}

bool AudioClip::Decode() {
    // Header() must run before broken_ is tested, because a delayed header read can set it.
    const Format& format = Header();
    SF_INFO info{};
    SNDFILE* f = broken_ ? nullptr : sf_open(path_.c_str(), SFM_READ, &info);
    if (!f) return false;
    samples_.assign(static_cast<size_t>(format.frames) * format.channels, 0);
    // Decoders may stop short of the length in the header: what they give is what plays.
    const sf_count_t got = sf_readf_short(f, samples_.data(), format.frames);
    sf_close(f);
    if (got <= 0 || info.channels != format.channels) return false;
    samples_.resize(static_cast<size_t>(got) * format.channels);
    return true;
}

unsigned AudioClip::Buffer() {
    // A missing device does not mark the clip as broken, so a later call can still upload it.
    if (buffer_ || broken_ || !AudioDevice::Open()) return buffer_;
    if (!path_.empty() && !Decode()) {
        broken_ = true;
        samples_.clear();
        core::log::Error("Sound file {} is damaged and will not play", path_.string());
        return 0;
    }
    // Clears any earlier error, so that the check below reports only on this upload.
    alGetError();
    alGenBuffers(1, &buffer_);
    alBufferData(buffer_, format_.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                 samples_.data(), static_cast<ALsizei>(samples_.size() * sizeof(int16_t)),
                 format_.frequency);
    if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
        core::log::Error("Clip {} cannot be loaded into the audio device (error {:#x})", name_,
                         err);
        alDeleteBuffers(1, &buffer_);
        buffer_ = 0;
        broken_ = true;
    }
    // Swapping with an empty vector releases the memory, which clear() would not. Clips made from
    // samples keep theirs, having no file to decode again after the device closes.
    if (!path_.empty()) std::vector<int16_t>().swap(samples_);  // the device holds them now
    return buffer_;
}

std::shared_ptr<AudioStream> AudioClip::Stream(unsigned source, bool loop) {
    if (broken_) return nullptr;
    std::shared_ptr<AudioStream> stream = AudioStream::Open(*this);
    if (!stream || !stream->Start(source, 0, loop)) {
        broken_ = true;
        core::log::Error("Sound file {} is damaged and will not play", path_.string());
        return nullptr;
    }
    return stream;
}

// Needs a current context, so AudioDevice::Close calls it before letting the context go, and after
// destroying the voice pool, as OpenAL will not delete a buffer still attached to a source.
void AudioClip::DropAllBuffers() {
    for (AudioClip* c : LiveClips()) {
        if (c->buffer_) alDeleteBuffers(1, &c->buffer_);
        c->buffer_ = 0;
    }
}

}  // namespace engine::audio
