#pragma once
// Scenery dressing that lives by being seen: parts that turn, a helicopter that hovers, effects
// and animations that run only in view; and a voice when something passes, the camera's
// scripted view moved on, a sound that can be muted, an animation that switches itself off at
// its end, and templates spawned at creation.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

#include <string>

namespace engine::anim {
class Animator;
}
namespace engine::audio {
class AudioSource;
}
namespace engine::render {
class ParticleSystem;
}

namespace game::track {

// Turns about its own forward axis by rotate_speed degrees each physics step, only while seen.
class Rotation : public engine::core::Behaviour {
  public:
    float rotate_speed = 5;

    void FixedUpdate() override;
    void OnBecameVisible() override { visible_ = true; }
    void OnBecameInvisible() override { visible_ = false; }

  private:
    bool visible_ = false;
};

// A voice at its place when anything enters its trigger.
class ChildVoice : public engine::core::Behaviour {
  public:
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

// A volume across the track: the sledge passing it sets its trigger on the camera's scripted
// view (past the finish line, the finish's view swings up and on).
class CutSceneTrigger : public engine::core::Behaviour {
  public:
    std::string cutTriggerName;
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

// A helicopter hovering over the slopes: its rotor sound always plays; its animation runs and
// its effect plays while it is seen, and both rest (the effect paused) while it is not. It sits
// on the look that is seen.
class Helicopter : public engine::core::Behaviour {
  public:
    std::string snd_clip = "helicopter_rotor";
    engine::anim::Animator* anim = nullptr;
    engine::render::ParticleSystem* prt = nullptr;
    engine::audio::AudioSource* snd = nullptr;

    void Awake() override;
    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

// A sound that can be switched off and on again at the volume its source had at creation.
class SoundObject : public engine::core::Behaviour {
  public:
    engine::audio::AudioSource* snd = nullptr;
    float volume = 1;

    void setSound(bool on);

    void Awake() override;
};

// On a look: the animation controller above it runs only while the look is seen.
class CustomAnimCulling : public engine::core::Behaviour {
  public:
    engine::anim::Animator* anim = nullptr;

    void Awake() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

// On a look: its effect plays only while the look is seen, paused otherwise.
class CustomParticleCulling : public engine::core::Behaviour {
  public:
    engine::render::ParticleSystem* prt = nullptr;

    void Awake() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

// An animation that plays once: at its end (the clip event "end") the controller is switched
// off, so a finished animation costs nothing.
class DisableAnim : public engine::core::Behaviour {
  public:
    engine::anim::Animator* anim = nullptr;

    void DisableAnimator();

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::core::Ref<engine::anim::Animator> watched_;
    int handler_ = 0;
};

// Spawns a template at creation: under itself when isEmpty, otherwise one copy under each
// object below it (every descendant present at creation, not itself).
class ObjectInstance : public engine::core::Behaviour {
  public:
    engine::core::Prefab prefab;
    bool isEmpty = true;
    engine::core::Transform* trans = nullptr;

    void Awake() override;
};

}  // namespace game::track
