/*
 * Moves the living and rolling things along a track: rolling objects, passing vehicles, vehicles
 * and animals on paths, and waving spectators. Most wait for a trigger volume, which finds its
 * owner through the parent object and calls Run, Go, Begin, Call or Wave. Rolling objects and path
 * vehicles then register with RestoreManager and are reset by Restore, while passing vehicles
 * reset themselves on timers. Animals and spectators depend on visibility and save their work
 * while unseen. Looping sounds come from SpawnSound, which may return null, so its result is
 * tested before use.
 */
#include "game/track/moving.h"

#include "content/audio/sound_catalogue.h"
#include "content/levels/level_object.h"
#include "engine/anim/anim_controller.h"
#include "engine/anim/animator.h"
#include "engine/anim/path_follower.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/culling_group.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/audio/sound_ids.h"
#include "game/player/fx.h"
#include "game/track/break_script.h"
#include "game/track/obj_break_manager.h"
#include "game/track/pickup.h"

#include <cmath>

namespace game::track {

using namespace engine::core;
using audio::AudioManager;
using engine::physics::SphereCollider;
namespace fx = player::fx;

// Makes a looping source as a child of parent, so the sound travels with it. It is set up but not
// started; the caller plays it. Null comes back when there is no audio manager or the created
// object has no source. The sound is at its loudest within 1 m and hearing is the outer distance.
engine::audio::AudioSource* SpawnSound(Transform& parent, const std::string& clip, float hearing) {
    if (!AudioManager::Instance) return nullptr;
    GameObject* o = Instantiate(AudioManager::Instance->AudioObject(), &parent);
    auto* s = o ? o->GetComponent<engine::audio::AudioSource>() : nullptr;
    if (!s) return nullptr;
    s->SetClip(content::audio::SoundCatalogue::Clip(clip));
    s->SetLoop(true);
    s->SetDistances(1, hearing);
    return s;
}

namespace {
void SoundOn(engine::audio::AudioSource* s, bool on) {
    if (!s) return;
    if (on) {
        // Enabled before playing and, below, stopped before disabling, so that the source is
        // active whenever it is told something.
        s->SetEnabled(true);
        s->Play();
    } else {
        s->Stop();
        s->SetEnabled(false);
    }
}

template <class T>
T* InParent(const Behaviour& b) {
    // Searches everything below the parent, so a trigger finds its vehicle or animal even when the
    // two are siblings. Without a parent the answer is null.
    const Transform* p = b.transform().parent();
    return p ? p->gameObject().GetComponentInChildren<T>(true) : nullptr;
}
}  // namespace

// ---- rolling objects -----------------------------------------------------------------------

void DynamicMove::Awake() {
    rb = GetComponent<engine::physics::Rigidbody>();
    col = GetComponent<SphereCollider>();
    if (GameObject* t = gameObject().FindChild("col_trigger"))
        col_trigger = t->GetComponent<SphereCollider>();
    if (GameObject* m = gameObject().FindChild("col_mesh"))
        col_mesh = m->GetComponent<SphereCollider>();
    auto effects = gameObject().GetComponentsInChildren<engine::render::ParticleSystem>(true);
    // At most the first two effects are kept, and their order matters: Break wipes the first at
    // once and lets the second fade out.
    for (size_t i = 0; i < 2 && i < effects.size(); ++i) prts[i] = effects[i];
    if (GameObject* look = gameObject().FindChild("mesh"))
        if (auto* r = look->GetComponent<engine::render::MeshRenderer>()) {
            breakMesh = r->mesh;
            breakMaterial = r->material;
        }
    if (auto* info = GetComponent<content::levels::LevelObject>())
        breakID = BreakSoundOf(info->breakID);
    // Its body's centre of mass is its object's origin, on the ground: a spinning body would rock
    // on it like a tumbler. It slides without friction instead, and its look spins.
    if (rb) {
        rb->SetConstraints(engine::physics::kFreezeRotation);
        rb->SetSolverIterations(1);
    }
    if (col) col->SetFriction(0);
    look_ = gameObject().FindChild("mesh");
    snd = SpawnSound(transform(), "snd_snow", 40);
    SoundOn(snd, false);
    // Where Restore puts the object back. The starting rotation also sets the direction in which
    // FixedUpdate pushes it.
    initPos = transform().position();
    initRot_ = transform().rotation();
}

void DynamicMove::OnCollisionEnter(const engine::physics::Collision&) {
    // Counts the current contacts, raised on enter and lowered on exit; at zero FixedUpdate treats
    // the object as airborne.
    ++colIndex;
}

void DynamicMove::OnCollisionExit(const engine::physics::Collision&) {
    --colIndex;
}

void DynamicMove::OnTriggerEnter(engine::physics::Collider& other) {
    // Its volumes lie on the ground among standing scenery: only what moves (the sledge, a
    // rocket, a blast) wakes it or stops it.
    if (!other.attachedRigidbody()) return;
    // The first moving body to enter wakes the object, the next one breaks it. Run turns
    // col_trigger off and Break the other two colliders, so a broken object cannot be woken again
    // before Restore turns them back on.
    if (!isRun) {
        Run();
        return;
    }
    // The hit comes first, but both happen in the same contact. A rocket or a blast gets past this
    // line and just breaks the object.
    if (IsPlayer(other)) HitPlayer();
    Break();
}

void DynamicMove::Run() {
    isRun = true;
    SoundOn(snd, true);
    if (col_trigger) col_trigger->SetEnabled(false);
    // The body is freed to move by forces; Break and Restore make it kinematic again to hold it
    // still.
    if (rb) rb->SetIsKinematic(false);
    colIndex = 0;
    for (auto* p : prts)
        if (p) {
            p->Stop(true, engine::render::StopBehavior::StopEmittingAndClear);
            p->Play();
        }
    level::RestoreManager::Add(level::RestoreManager::Kind::dynamicMoves, this);
}

void DynamicMove::FixedUpdate() {
    if (!isRun || !rb) return;
    timer += Time::fixedDeltaTime;
    // A rolling object that meets nothing breaks by itself after lifeTime seconds of rolling. The
    // timer runs in physics steps and is set back by Restore.
    if (timer > lifeTime) {
        Break();
        return;
    }
    // A velocity change ignores the mass and is added in every step, so the object keeps gaining
    // speed: a move_speed of 0.1 gives 0.1 m/s more per step. The direction is the starting one,
    // whichever way the object has turned since.
    rb->AddForce(initRot_ * glm::vec3(0, 0, move_speed),
                 engine::physics::ForceMode::VelocityChange);
    // In the air it gets an extra 0.4 m/s downwards per step, which brings it back to the slope
    // quickly after a bump.
    if (colIndex <= 0) rb->AddForce({0, -0.4f, 0}, engine::physics::ForceMode::VelocityChange);
    if (look_) {
        // Rolls as far as it goes: the look turns about its centre (0.9 m up) by distance / radius.
        const float speed = glm::length(rb->velocity());
        // At 9 m/s and a step of 0.02 s it covers 0.18 m; divided by the radius of 0.9 m that is
        // 0.2 rad, or about 11.5 degrees.
        spin_ += glm::degrees(speed * Time::fixedDeltaTime / 0.9f);
        const glm::quat turn = glm::angleAxis(glm::radians(spin_), glm::vec3(1, 0, 0));
        look_->transform().SetLocalRotation(turn);
        // The look's origin is on the ground, so turning alone would swing its centre around that
        // point. The shift cancels this: after half a turn the centre would be at -0.9 m, and
        // moving the look up by 1.8 m puts it back at 0.9 m.
        look_->transform().SetLocalPosition(glm::vec3(0, 0.9f, 0) - turn * glm::vec3(0, 0.9f, 0));
    }
}

void DynamicMove::Break() {
    // An object at rest, or one already broken, does not break. This also keeps the sound and the
    // pieces from coming twice when the timer and a contact fall together.
    if (!isRun) return;
    isRun = false;
    if (AudioManager::Instance) AudioManager::Instance->PlayBreakSound(breakID, transform());
    SoundOn(snd, false);
    if (col) col->SetEnabled(false);
    if (col_mesh) col_mesh->SetEnabled(false);
    if (rb) rb->SetIsKinematic(true);
    fx::StopAndClear(prts[0]);
    fx::StopEmitting(prts[1]);
    if (look_) look_->SetActive(false);
    // The pieces appear at the object's present place, not where it started.
    if (ObjBreakManager::Instance)
        ObjBreakManager::Instance->BreakObject(breakMesh, breakMaterial, transform());
}

void DynamicMove::Restore() {
    isRun = false;
    if (rb) {
        // Held still before it is moved, so that no remaining speed carries it away from the
        // start.
        rb->SetIsKinematic(true);
        rb->SetPosition(initPos);
        rb->SetRotation(initRot_);
    }
    // The transform is set along with the body, so that both agree on the place at once.
    transform().SetPositionAndRotation(initPos, initRot_);
    // Turns col_trigger back on as well, which makes the object ready to be woken again.
    for (auto* c : {col, col_trigger, col_mesh})
        if (c) c->SetEnabled(true);
    if (look_) {
        look_->SetActive(true);
        look_->transform().SetLocalPosition(glm::vec3(0));
        look_->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    // Must go back together with the look's rotation; otherwise the next roll would begin with a
    // jump to the old angle.
    spin_ = 0;
    for (auto* p : prts)
        if (p) p->Stop(true, engine::render::StopBehavior::StopEmittingAndClear);
    timer = 0;
    colIndex = 0;
}

// ---- passing vehicles ------------------------------------------------------------------------

void objectMove::Awake() {
    if (GameObject* t = gameObject().FindChild("objectMoveTrigger"))
        col = t->GetComponent<engine::physics::Collider>();
    prt = gameObject().GetComponentInChildren<engine::render::ParticleSystem>(true);
    snd = SpawnSound(transform(), "car_engine", 250);
    SoundOn(snd, false);
    start_pos = transform().position();
}

// Starts a cycle that runs on timers: Go, then Stop after stopTime, then Restart after
// restartTime. The trigger's collider stays off for the whole cycle, so the vehicle cannot be
// started during the pause in which isMove is already false but it has not yet returned.
void objectMove::Go() {
    if (isMove) return;
    if (col) col->SetEnabled(false);
    SoundOn(snd, true);
    fx::Play(prt);
    isMove = true;
    Invoke("Stop", stopTime, [this] { Stop(); });
}

void objectMove::Update() {
    // Drives straight along its own forward axis. At a moveSpeed of 20 and a stopTime of 3 it ends
    // up about 60 m from the start.
    if (isMove)
        transform().SetPosition(transform().position() + transform().forward() * moveSpeed *
                                                             static_cast<float>(Time::deltaTime));
}

void objectMove::Stop() {
    isMove = false;
    SoundOn(snd, false);
    fx::StopEmitting(prt);
    Invoke("Restart", restartTime, [this] { Restart(); });
}

void objectMove::Restart() {
    // The position is enough, since the drive does not turn the vehicle. After that the collider
    // comes back on and the next cycle can begin.
    transform().SetPosition(start_pos);
    if (col) col->SetEnabled(true);
    SoundOn(snd, false);
}

void objectMoveTrigger::OnTriggerEnter(engine::physics::Collider&) {
    // Looks on the direct parent alone, unlike InParent, which searches the parent's children too.
    if (Transform* p = transform().parent())
        if (auto* vehicle = p->gameObject().GetComponent<objectMove>()) vehicle->Go();
}

// ---- path vehicles ---------------------------------------------------------------------------

void CarMove::Awake() {
    spline = gameObject().GetComponentInParent<engine::anim::PathFollower>();
    prt = gameObject().GetComponentInChildren<engine::render::ParticleSystem>(true);
    snd = SpawnSound(transform(), "car_engine", 32);
    if (snd) snd->SetDistances(10, 32);  // full loud within 10 m of the road
    SoundOn(snd, false);
}

void CarMove::Begin() {
    // isGo stays true after the car has reached the end of its path, so it drives once until
    // Restore clears the flag. Without a path above it the car does not start, and no sound or
    // effect is left running.
    if (isGo || !spline) return;
    isGo = true;
    // The path calls EndMove on arrival, which silences the car and lets its effect fade out.
    spline->Follow([this] { EndMove(); });
    SoundOn(snd, true);
    fx::Play(prt);
    level::RestoreManager::Add(level::RestoreManager::Kind::carMoves, this);
}

void CarMove::EndMove() {
    SoundOn(snd, false);
    fx::StopEmitting(prt);
}

// Works for a car still under way as well as for one that has arrived: the path goes back to its
// start, and sound and particles end at once.
void CarMove::Restore() {
    isGo = false;
    if (spline) spline->ReturnToStart();
    SoundOn(snd, false);
    fx::StopAndClear(prt);
}

void CarMoveTrigger::OnTriggerEnter(engine::physics::Collider&) {
    if (auto* car = InParent<CarMove>(*this)) car->Begin();
}

void CarMoveBip::OnTriggerEnter(engine::physics::Collider&) {
    // The horn sounds from the trigger's own place, whether or not a car is driving.
    if (AudioManager::Instance)
        AudioManager::Instance->PlaySpecificSound(audio::SpecificSound::kHorn, transform());
}

// ---- animals ---------------------------------------------------------------------------------

void AnimalMove::Awake() {
    interpolator = gameObject().GetComponentInParent<engine::anim::PathFollower>();
    prt = gameObject().GetComponentInChildren<engine::render::ParticleSystem>(true);
    if (GameObject* look = gameObject().FindChild("mesh")) {
        auto* vis = look->GetComponentInChildren<engine::render::MeshRenderer>(true);
        // The watcher is added to the object that holds the renderer, since that is where being
        // seen is noticed. It passes the news on to SetVisible through its animal pointer.
        if (vis) vis->gameObject().AddComponent<AnimalMoveVis>()->animal = this;
    }
    if (interpolator) {
        // The path is started first and then paused, so SetVisible just has to enable it for the
        // animal to set off.
        interpolator->Follow();
        interpolator->SetEnabled(false);  // still until it is seen
    }
    // Its feet in the snow, heard within 25 m, whether it runs or waits out of sight (its
    // behaviour sleeps until it is seen, so the sound starts here).
    snd = SpawnSound(transform(), snd_clip, 25);
    if (snd) snd->Play();
    SetEnabled(false);
}

// Disabling the behaviour stops Update and with it the gait, while the path pauses at its present
// point. When seen again, the animal carries on from there. Its looping sound is not touched.
void AnimalMove::SetVisible(bool visible) {
    SetEnabled(visible);
    if (interpolator) interpolator->SetEnabled(visible);
    if (visible)
        fx::Play(prt);
    else
        fx::StopEmitting(prt);
}

void AnimalMove::Call() {
    // Played on top of the looping sound, which goes on underneath.
    if (snd) snd->PlayOneShot(content::audio::SoundCatalogue::Clip(snd_actionClip));
}

// The run's gait: legs swing in pairs, the head nods with them.
void AnimalMove::Update() {
    // At 9 radians per second a full swing takes about 0.7 s, whatever the frame rate.
    gait_ += static_cast<float>(Time::deltaTime) * 9.0f;
    const float swing = 28.0f * std::sin(gait_);
    auto turn = [this](const char* joint, float degrees) {
        if (GameObject* j = gameObject().FindChild(joint))
            j->transform().SetLocalEulerAngles({degrees, 0, 0});
    };
    // The diagonal pairs move against each other: when the sine is 0.5, leg_fl and leg_br stand at
    // 14 degrees and the other two at -14. The head uses twice the angle and so nods two times per
    // swing.
    turn("leg_fl", swing);
    turn("leg_br", swing);
    turn("leg_fr", -swing);
    turn("leg_bl", -swing);
    turn("head", 6.0f * std::sin(2 * gait_));
}

void AnimalMoveTrigger::OnTriggerEnter(engine::physics::Collider&) {
    if (auto* animal = InParent<AnimalMove>(*this)) animal->Call();
}

// ---- spectators -----------------------------------------------------------------------------

namespace {
// A gentle sway of the look, and on layer 1 a hop with the arms up.
std::shared_ptr<const engine::anim::AnimController> PeopleController() {
    using namespace engine::anim;
    // Built on first use and then shared by all spectators; it is handed out as const, so none of
    // them can change it for the others.
    static auto controller = [] {
        auto c = std::make_shared<AnimController>();
        c->name = "people";
        AnimLayer base;
        base.name = "base";
        AnimState sway;
        sway.name = "idle";
        sway.loop = true;
        // Starts and ends at -4 degrees, so the loop closes without a jerk.
        sway.clip =
            MakeClip(2, {MakeTrack("mesh", "rotation", 3,
                                   {{0, {0, 0, -4, 0}}, {1, {0, 0, 4, 0}}, {2, {0, 0, -4, 0}}})});
        base.states.push_back(sway);
        AnimLayer wave;
        wave.name = "wave";
        AnimState still;
        still.name = "none";
        // An empty clip: the layer has something to rest in that moves nothing, and the sway below
        // shows unchanged.
        still.clip = MakeClip(0, {});
        AnimState hand;
        hand.name = "hand";
        hand.clip = MakeClip(
            0.5f,
            {MakeTrack("mesh", "position", 3,
                       {{0, {0, 0, 0, 0}}, {0.25f, {0, 0.35f, 0, 0}}, {0.5f, {0, 0, 0, 0}}})});
        // Leads back to the resting state after the clip, so one call to Wave gives one hop of
        // half a second.
        hand.transitions.push_back({"none", {}, 1.0f});
        wave.states = {still, hand};
        // The order fixes the layer numbers: the sway is 0 and the hop is 1, the number that Wave
        // asks for.
        c->layers = {base, wave};
        return c;
    }();
    return controller;
}
}  // namespace

void People::Awake() {
    anim = GetComponent<engine::anim::Animator>();
    if (!anim) anim = gameObject().AddComponent<engine::anim::Animator>();
    anim->SetController(PeopleController());
    anim->SetEnabled(false);  // until it is seen
    group_ = std::make_unique<engine::render::CullingGroup>();
    // The sphere is set once, from the position at this moment and raised by 1 m; it does not
    // follow a spectator who is moved later.
    group_->SetBoundingSpheres({{transform().position() + glm::vec3(0, 1, 0), cullingRadius}});
    group_->SetTargetCamera(engine::render::Camera::main());
    Watch(true);
}

// Defined here, where CullingGroup is a complete type, because destroying the unique_ptr that
// holds it requires that.
People::People() = default;
People::~People() = default;

void People::Watch(bool on) {
    // OnEnable and OnDisable come through here too and may find no group, before Awake has made it
    // or after OnDestroy has released it.
    if (!group_) return;
    // The old callback is dropped in either case, so switching on twice leaves a single one.
    group_->onStateChanged = nullptr;
    if (on)
        group_->onStateChanged = [this](const engine::render::CullingGroupEvent& e) {
            if (anim) anim->SetEnabled(e.isVisible);
        };
}

void People::OnEnable() {
    Watch(true);
}

// Disabled, it stops watching and leaves the animation running: nothing would wake it again.
void People::OnDisable() {
    Watch(false);
    if (anim) anim->SetEnabled(true);
}

void People::OnDestroy() {
    // The callback holds a pointer to this object, so the group is released with it and cannot
    // call back later.
    group_.reset();
}

void People::Wave() {
    // Plays on layer 1 from the beginning, so the sway on layer 0 continues and a second call
    // restarts the hop.
    if (anim) anim->Play("hand", 1, 0);
}

void PeopleTrigger::OnTriggerEnter(engine::physics::Collider&) {
    if (Transform* p = transform().parent())
        if (auto* people = p->gameObject().GetComponent<People>()) people->Wave();
}

void AnimalMoveVis::OnBecameVisible() {
    // Together with the call below, this switches the animal's path, gait and effect on and off as
    // its renderer comes into view or leaves it.
    if (animal) animal->SetVisible(true);
}

void AnimalMoveVis::OnBecameInvisible() {
    if (animal) animal->SetVisible(false);
}

}  // namespace game::track
