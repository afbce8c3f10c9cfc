#pragma once
// The ears of the game: positional sounds are heard from the pose of the object that carries
// the first enabled AudioListener (from the world origin while there is none). Class-wide, for
// every listener at once: the master volume, which scales every source that does not ignore
// it, and the pause, which holds every source that does not ignore it until it is lifted.
#include "engine/core/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine::audio {

class AudioListener : public core::Behaviour {
  public:
    static float volume() { return volume_; }
    static void SetVolume(float volume);  // clamped to [0, 1]
    static bool pause() { return pause_; }
    static void SetPause(bool pause);

    // The pose sounds are heard from.
    static glm::vec3 Position();
    static glm::quat Rotation();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;
    static void ResetState();

    static inline float volume_ = 1.0f;
    static inline bool pause_ = false;
    static inline std::vector<AudioListener*> enabled_;
};

}  // namespace engine::audio
