#pragma once
// A sound player on an object. Play sounds its clip (looping or once), PlayOneShot layers extra
// clips on top, each once. Plain sources (spatialBlend 0) sound at the listener's ears;
// positional ones (1) from the object, fading with distance between minDistance and
// maxDistance; values in between mix the two. Volume, pitch and pose are read every frame, so
// changes made in game code are heard from the next frame. A source stops when it is disabled.
#include "engine/core/component.h"

#include <memory>
#include <vector>

namespace engine::audio {

class AudioClip;

enum class AudioRolloff {
    Inverse,  // minDistance / distance, held beyond maxDistance
    Linear,   // from 1 at minDistance to 0 at maxDistance
};

// The gain of a positional sound at distance from the listener.
float Attenuation(AudioRolloff rolloff, float minDistance, float maxDistance, float distance);

class AudioSource : public core::Behaviour {
  public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // clamped to [0.01, 4]
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);  // clamped to [0, 1]
    AudioRolloff rolloff() const { return rolloff_; }
    void SetRolloff(AudioRolloff rolloff) { rolloff_ = rolloff; }
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    void SetDistances(float minDistance, float maxDistance);
    // Keeps sounding while the listener is paused (interface sounds over a pause screen).
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore);
    // Not scaled by the listener's master volume (music under its own switch).
    bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
    void SetIgnoreListenerVolume(bool ignore);

    // Plays the clip from its start, replacing what the clip was playing (not the one-shots).
    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Stop();  // the clip and every one-shot
    void Pause();
    void UnPause();
    bool isPlaying() const;  // something of this source is sounding (not paused)
    // Playback position of the clip in seconds (0 when it is not playing); SetTime seeks.
    float time() const;
    void SetTime(float seconds);
    // The clips sounding now (the clip and the one-shots), oldest first.
    std::vector<std::shared_ptr<AudioClip>> PlayingClips() const;
    // Gain sent to the device for a sound of this source at volumeScale (volumes, listener,
    // distance): what the listener hears of it.
    float EffectiveGain(float volumeScale = 1.0f) const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    int MainVoice() const;
    void ApplyVoices();

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    AudioRolloff rolloff_ = AudioRolloff::Inverse;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool ignoreListenerPause_ = false;
    bool ignoreListenerVolume_ = false;
};

}  // namespace engine::audio
