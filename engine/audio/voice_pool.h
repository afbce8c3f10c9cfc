#pragma once
// Inside the audio engine: the device's sources ("voices"), shared by every AudioSource. A
// source holds one voice for its clip and one per one-shot still sounding; a finished voice
// returns to the pool at the next audio update. When none is free, the oldest one-shot is
// taken over, since a clip a source plays on purpose matters more than a stale effect.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::audio {

class AudioClip;
class AudioSource;
class AudioStream;

struct Voice {
    unsigned source = 0;  // the device's source id
    AudioSource* owner = nullptr;
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioStream> stream;  // set when the clip plays from its file in chunks
    bool oneShot = false;
    float volumeScale = 1.0f;
    bool pausedBySource = false;
    uint64_t started = 0;  // order of starts, for taking over the oldest one-shot
};

class VoicePool {
  public:
    // Creates count voices on the current device / drops them all (the device is closing).
    static void Create(int count);
    static void Destroy();
    // A voice for owner with clip bound (-1 when there is no device or nothing can be freed).
    static int Acquire(AudioSource* owner, std::shared_ptr<AudioClip> clip, bool oneShot);
    static void Release(int id);
    static void ReleaseAll(const AudioSource* owner);
    static void ReleaseAll();
    // Playback position of a voice in its clip in seconds; Seek moves it, keeping it playing
    // or paused as it was.
    static float Time(const Voice& v);
    static void Seek(Voice& v, float seconds);
    static Voice& Get(int id) { return voices_[id]; }
    static std::vector<Voice>& All() { return voices_; }
    // Sets gain, pitch, position, looping and pause from the owner and the listener.
    static void Apply(Voice& v);
    static void ApplyAll();
    // Returns finished voices to the pool, then applies the rest.
    static void Update();

  private:
    static inline std::vector<Voice> voices_;
    static inline uint64_t starts_ = 0;
};

}  // namespace engine::audio
