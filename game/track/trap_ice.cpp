/*
 * Runs the ice traps and the timed groups that make a run harder. A TrapIceTrigger calls Show on
 * its parent trap, whose clock then drives Update: the look grows, waits, and breaks on a contact
 * or when its time is up. After Break the trap stays down until Restore, called by its own timer
 * or on a restart. Traps listens for the start of a run and switches on further groups of objects
 * as the seconds pass.
 */
#include "game/track/trap_ice.h"

#include "content/levels/level_object.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/need.h"
#include "game/level/ingame_flow.h"
#include "game/player/fx.h"
#include "game/track/break_script.h"
#include "game/track/obj_break_manager.h"
#include "game/track/pickup.h"

namespace game::track {

using namespace engine::core;
using audio::AudioManager;

namespace {
engine::core::OnReset g_reset([] { Traps::Instance = nullptr; });
}

void TrapIce::Awake() {
    mesh = gameObject().FindChild("mesh");
    if (mesh)
        if (auto* r = mesh->GetComponent<engine::render::MeshRenderer>()) {
            // Mesh and material are kept for Break, which passes them to the break manager for the
            // shattering.
            breakMesh = r->mesh;
            breakMaterial = r->material;
        }
    coll = GetComponent<engine::physics::SphereCollider>();
    prt = gameObject().GetComponentInChildren<engine::render::ParticleSystem>(true);
    if (auto* info = GetComponent<content::levels::LevelObject>())
        restore_count = info->restoreCount;
    // Starts hidden in the snow, ready for the first Show.
    Grow(0);
}

// The look rises out of the snow with the growth effect.
void TrapIce::Grow(float amount) {
    if (!mesh) return;
    // At zero the look is switched off entirely. The floor of 0.01 on the height keeps the scale
    // from collapsing to zero.
    mesh->SetActive(amount > 0);
    mesh->transform().SetLocalScale(glm::vec3(1, std::max(amount, 0.01f), 1));
}

void TrapIce::Show() {
    // Set until Restore, also after the trap has broken, so passing the trigger again neither
    // replays the sound nor raises a broken trap.
    if (isOpened) return;
    if (auto* sounds = core::Need<AudioManager>())
        sounds->PlaySpecificSound(
            Random::Range(audio::SpecificSound::kSpikes, audio::SpecificSound::kSpikes + 2),
            transform());
    if (!isAdded) {
        isAdded = true;
        level::RestoreManager::Add(level::RestoreManager::Kind::trapIces, this);
    }
    isOpened = true;
    if (prt) {
        prt->Stop(true, engine::render::StopBehavior::StopEmittingAndClear);
        prt->Play();
    }
    clock_ = true;
}

void TrapIce::Update() {
    if (!clock_) return;
    time += static_cast<float>(Time::deltaTime);
    // Growth is the elapsed share of `growTime`, capped at full height: halfway through, the look
    // stands at half its height.
    Grow(std::min(time / growTime, 1.0f));
    if (time > time_break) {
        Break();
        return;
    }
    // Once grown, the effect is frozen rather than cleared, so its particles stay around the
    // spikes until the trap breaks.
    if (time > growTime && prt && prt->isPlaying()) prt->Pause();
}

void TrapIce::OnTriggerEnter(engine::physics::Collider& other) {
    if (!isOpened || !clock_) return;  // lowered: contacts ignored
    CancelInvoke("Break");
    if (IsPlayer(other)) HitPlayer();
    // Whatever touches a raised trap breaks it, but only the sledge is hurt.
    Break();
}

void TrapIce::Break() {
    // Stopping the clock ends Update's work and makes later contacts return early, so one raising
    // breaks only once.
    clock_ = false;
    if (coll) coll->SetEnabled(false);
    player::fx::StopAndClear(prt);
    Grow(0);
    if (ObjBreakManager::Instance)
        ObjBreakManager::Instance->BreakObject(breakMesh, breakMaterial, transform());
    if (auto* sounds = core::Need<AudioManager>())
        sounds->PlayBreakSound(AudioManager::breakID::trap, transform());
    // The count drops first: 2 allows one timed return, while 1 or 0 leaves the trap down until a
    // restart.
    if (--restore_count > 0) Invoke("Restore", restore_time, [this] { Restore(); });
}

void TrapIce::Restore() {
    clock_ = false;
    isAdded = false;
    CancelInvoke("Restore");
    CancelInvoke("Break");
    player::fx::StopAndClear(prt);
    if (coll) coll->SetEnabled(true);
    // The clock must begin at zero again, or the next Show would start with the trap already grown
    // or due to break.
    time = 0;
    isOpened = false;
    Grow(0);
}

void TrapIceTrigger::OnTriggerEnter(engine::physics::Collider&) {
    if (Transform* parent = transform().parent())
        if (auto* trap = parent->gameObject().GetComponent<TrapIce>()) trap->Show();
}

// ---- the cup's trap groups -------------------------------------------------------------------

void Traps::Awake() {
    Instance = this;
    trap_lvls.clear();
    for (int i = 0; i < transform().childCount(); ++i) {
        GameObject& g = transform().GetChild(i)->gameObject();
        // Groups are matched by name and kept in child order, which is the order in which Tick
        // switches them on.
        if (g.name() == "Difficults") trap_lvls.push_back(&g);
    }
}

void Traps::Start() {
    flow_ = level::IngameFlow::Instance;
    if (auto* flow = flow_.get())
        onBegin_ = flow->onBegin.Add([this] {
            // Restore has to come first: it clears `isRunning`, without which Begin would return
            // at once on a second run, and it hides the groups of the last one.
            Restore();
            Begin();
        });
}

void Traps::OnDestroy() {
    if (auto* flow = flow_.get()) flow->onBegin.Remove(onBegin_);
    if (Instance == this) Instance = nullptr;
}

void Traps::Begin() {
    if (isRunning) return;
    timer = 0;
    isRunning = true;
    InvokeRepeating("Tick", 0, 1, [this] { Tick(); });
}

void Traps::Tick() {
    if (!isRunning) return;
    ++timer;
    constexpr int kAt[3] = {200, 400, 600};
    // Ticks come once a second and the first one at once, so the 201st, about 200 s into the run,
    // opens the first group. The others follow at about 400 and 600 s, and earlier groups stay on.
    if (stage < 3 && timer > kAt[stage]) {
        // With fewer than three groups the stages still advance, so the timer ends after the third
        // threshold either way.
        if (stage < static_cast<int>(trap_lvls.size())) trap_lvls[stage]->SetActive(true);
        ++stage;
        if (stage == 3) CancelInvoke("Tick");
    }
}

void Traps::Restore() {
    CancelInvoke("Tick");
    isRunning = false;
    stage = 0;
    for (GameObject* g : trap_lvls) g->SetActive(false);
}

void Traps::StopTimer() {
    // Unlike Restore, this leaves the stage and the groups already switched on as they are.
    isRunning = false;
    CancelInvoke("Tick");
}

}  // namespace game::track
