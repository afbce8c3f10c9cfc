/*
 * Small behaviours that react to visibility, trigger contacts or creation. The visibility ones
 * look up their animator or particle system in Awake, put it to rest there, and let
 * OnBecameVisible and OnBecameInvisible switch it, so nothing runs before the first sighting. The
 * others pass a contact on to a manager, mute a sound, stop an animator on its clip event, or
 * spawn copies of a template.
 */
#include "game/track/scenery.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/render/particle_system.h"
#include "game/audio/audio_manager.h"
#include "game/player/camera_manager.h"
#include "game/player/fx.h"
#include "game/track/moving.h"
#include "game/track/pickup.h"

namespace game::track {

using namespace engine::core;
namespace fx = player::fx;

void Rotation::FixedUpdate() {
    // `visible_` starts false, so a part stands still until it is first reported visible.
    if (visible_) transform().Rotate({0, 0, rotate_speed});
}

void ChildVoice::OnTriggerEnter(engine::physics::Collider&) {
    if (auto* sounds = audio::AudioManager::Instance) sounds->PlayVoiceSound(transform());
}

void CutSceneTrigger::OnTriggerEnter(engine::physics::Collider& other) {
    if (!IsPlayer(other)) return;
    if (auto* camera = player::CameraManager::Instance) camera->activateCutTrigger(cutTriggerName);
}

// ---- helicopter ------------------------------------------------------------------------------

void Helicopter::Awake() {
    anim = gameObject().GetComponentInParent<engine::anim::Animator>();
    prt = gameObject().GetComponentInChildren<engine::render::ParticleSystem>(true);
    // Only the animator is held back here; the effect waits for OnBecameVisible to play it, and
    // the rotor sound starts in Start whether or not the helicopter is seen.
    fx::Enable(anim, false);  // until it is seen
}

void Helicopter::Start() {
    snd = SpawnSound(transform(), snd_clip, 70);
    if (snd) snd->Play();
}

void Helicopter::OnBecameVisible() {
    fx::Enable(anim, true);
    fx::Play(prt);
}

void Helicopter::OnBecameInvisible() {
    fx::Enable(anim, false);
    if (prt) prt->Pause();
}

// ---- sounds ----------------------------------------------------------------------------------

void SoundObject::Awake() {
    if (!snd) snd = GetComponent<engine::audio::AudioSource>();
    // Remembers the source's own volume, because muting overwrites it with 0 and setSound(true)
    // needs it back.
    volume = fx::Volume(snd);
}

void SoundObject::setSound(bool on) {
    fx::SetVolume(snd, on ? volume : 0);
}

// ---- culling ---------------------------------------------------------------------------------

void CustomAnimCulling::Awake() {
    anim = gameObject().GetComponentInParent<engine::anim::Animator>();
    fx::Enable(anim, false);
}

void CustomAnimCulling::OnBecameVisible() {
    fx::Enable(anim, true);
}

void CustomAnimCulling::OnBecameInvisible() {
    fx::Enable(anim, false);
}

void CustomParticleCulling::Awake() {
    prt = gameObject().GetComponentInChildren<engine::render::ParticleSystem>(true);
    if (prt) prt->Pause();
}

void CustomParticleCulling::OnBecameVisible() {
    fx::Play(prt);
}

void CustomParticleCulling::OnBecameInvisible() {
    if (prt) prt->Pause();
}

// ---- one-shot animations ---------------------------------------------------------------------

void DisableAnim::Awake() {
    if (!anim) anim = GetComponent<engine::anim::Animator>();
    if (!anim) return;
    // `watched_` records which animator holds the handler, so OnDestroy removes it from that one
    // even if the public `anim` has been changed since.
    watched_ = anim;
    handler_ = anim->onEvent.Add([this](const std::string& event) {
        if (event == "end") DisableAnimator();
    });
}

void DisableAnim::DisableAnimator() {
    fx::Enable(anim, false);
}

void DisableAnim::OnDestroy() {
    // The handler captures `this`, so it must be gone from a surviving animator before this
    // component is.
    if (auto* a = watched_.get()) a->onEvent.Remove(handler_);
}

// ---- spawned templates -----------------------------------------------------------------------

void ObjectInstance::Awake() {
    trans = &transform();
    if (!prefab) return;
    if (isEmpty) {
        Instantiate(prefab, trans);
        return;
    }
    // The descendants are gathered before the first copy is made. Spawning during the walk would
    // change the tree being walked, and copies could receive copies; this way three descendants
    // give exactly three copies.
    std::vector<Transform*> below;
    gameObject().VisitDepthFirst(true, [&](const GameObject& o) {
        if (&o != &gameObject()) below.push_back(const_cast<Transform*>(&o.transform()));
        return true;
    });
    for (Transform* t : below) Instantiate(prefab, t);
}

}  // namespace game::track
