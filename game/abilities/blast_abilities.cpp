// The abilities that blast what is around: rockets and shockwave. Their blast spheres are
// triggers on the blast layer; what they touch (breakables, ice traps, crystals, moving
// objects) breaks by its own rules.
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/impulse.h"
#include "engine/render/particle_system.h"
#include "game/abilities/ability_host.h"
#include "game/abilities/ability_layers.h"
#include "game/abilities/triggered_abilities.h"
#include "game/audio/sound_ids.h"

namespace game::abilities {

using namespace engine::core;
using engine::physics::ForceMode;
using engine::render::StopBehavior;

namespace {
PlayerAbil* Bar() {
    return PlayerAbil::Instance;
}
}  // namespace

// ---- one rocket ---------------------------------------------------------------------------

void PlayerAbil2rocket::Awake() {
    // Kept so that Boom can undo whatever heading the flight ended with.
    zeroRotation = transform().rotation();
    SetEnabled(false);  // parked until fired
}

// A strength of 3 gives a blast radius of 3 and an effect scale of 2. At 1 or below the scale
// would reach zero or turn negative, hence the floor of 0.1.
void PlayerAbil2rocket::ObjPower(float strength) {
    if (transBoom) transBoom->SetLocalScale(glm::vec3(std::max(strength - 1, 0.1f)));
    if (col_boom) col_boom->SetRadius(strength);
}

// Resets the timer and both flags, so the same rocket can be fired again after a blast. The pose
// is written to the body and the transform alike, to keep the two in step at launch.
void PlayerAbil2rocket::Fire(const Transform& from) {
    gameObject().SetActive(true);
    if (rb) {
        rb->SetPosition(from.position());
        rb->SetRotation(from.rotation());
    }
    transform().SetPositionAndRotation(from.position(), from.rotation());
    activationTimer = 0;
    isBoom = false;
    isFlying = true;
    SetEnabled(true);
    // Both volumes start off: Update turns the body on after enableCollision seconds, and Boom
    // turns the blast sphere on.
    if (col_body) col_body->SetEnabled(false);
    if (col_boom) col_boom->SetEnabled(false);
    if (prt_move) prt_move->Play();
    if (rb) rb->SetIsKinematic(false);
    PlayEquipSound(audio::EquipSound::kRocket);
}

void PlayerAbil2rocket::Update() {
    activationTimer += Time::deltaTime;
    // Clear of the sledge first: the body volume comes on a moment after launch.
    if (activationTimer > enableCollision && col_body && !col_body->enabled())
        col_body->SetEnabled(true);
}

void PlayerAbil2rocket::FixedUpdate() {
    if (!rb || rb->isKinematic()) return;
    // The velocity is set anew each step, so speed stays at attack_speed whatever forces act. The
    // torque turns the rocket about its own x axis, and since the next velocity follows the new
    // heading, the path bends.
    rb->SetVelocity(transform().forward() * attack_speed);
    rb->AddRelativeTorque(glm::vec3(2, 0, 0), ForceMode::Acceleration);
}

// Contacts can arrive through this method and the trigger one; the two flags let just the first of
// them detonate the rocket.
void PlayerAbil2rocket::OnCollisionEnter(const engine::physics::Collision&) {
    if (isFlying && !isBoom) Boom();
}

void PlayerAbil2rocket::OnTriggerEnter(engine::physics::Collider& other) {
    if (isFlying && !isBoom && Blastable(other)) Boom();
}

void PlayerAbil2rocket::Boom() {
    isBoom = true;
    isFlying = false;
    // Has to go with switching the body volume off below: a running Update would see the timer
    // past its limit and switch it on again.
    SetEnabled(false);
    if (snd) snd->Play();
    if (impulseSource) impulseSource->GenerateImpulse();
    transform().SetRotation(zeroRotation);
    if (rb) {
        // Stopped while still dynamic, then made kinematic, which also makes FixedUpdate return
        // early.
        rb->SetVelocity(glm::vec3(0));
        rb->SetIsKinematic(true);
    }
    if (col_boom) col_boom->SetEnabled(true);
    if (col_body) col_body->SetEnabled(false);
    if (prt_move) prt_move->Stop(true, StopBehavior::StopEmitting);
    if (prt_boom) prt_boom->Play();
    if (AbilityHost::Instance) AbilityHost::Instance->ShowBlast();
    // The blast sphere stays on for a tenth of a second, long enough to register contacts but not
    // to linger as a hazard for later ones.
    Invoke("StopBoom", 0.1, [this] { StopBoom(); });
}

void PlayerAbil2rocket::StopBoom() {
    if (col_boom) col_boom->SetEnabled(false);
}

// ---- rockets --------------------------------------------------------------------------------

void PlayerAbil2::UpdateValues() {
    // The base update goes first, so the rockets are sized with the power it leaves behind.
    TriggeredAbility::UpdateValues();
    for (PlayerAbil2rocket* r : rockets)
        if (r) r->ObjPower(power);
}

void PlayerAbil2::Activate() {
    if (rockets[0] && rocketPos[0]) rockets[0]->Fire(*rocketPos[0]);
    // The second rocket reads its launch point when it fires, half a second later, so it starts
    // from where that point has moved to.
    Invoke("FireSecond", 0.5, [this] {
        if (rockets[1] && rocketPos[1]) rockets[1]->Fire(*rocketPos[1]);
    });
    if (Bar()) Bar()->InvokeDownPower(0.023f);
    Invoke("GoUpPower", 1, [this] { GoUpPower(); });
}

// ---- shockwave ----------------------------------------------------------------------------

void PlayerAbil3impulse::StartBoom() {
    // Clears the growth speed along with the size; otherwise a new wave would start with what was
    // left of the previous one.
    currentBoom = 0;
    velocity = 0;
    if (col_boom) {
        col_boom->SetRadius(upRadius);
        col_boom->SetEnabled(true);
    }
    SetEnabled(true);
}

void PlayerAbil3impulse::Update() {
    // The wave stays centred on the sledge as it moves; without a host or sledge it grows where it
    // is.
    if (const Transform* sledge = AbilityHost::Instance ? AbilityHost::Instance->Sledge() : nullptr)
        transform().SetPosition(sledge->position());
    // SmoothDamp slows down as it nears maxBoom, so the end is tested against checkBoom, slightly
    // below it. With a power of 6 the wave stops at 5.9.
    currentBoom = mathf::SmoothDamp(currentBoom, maxBoom, velocity, 0.2f, Time::deltaTime);
    // Growth starts from 0, and upRadius serves as the smallest radius until currentBoom passes
    // it.
    if (col_boom) col_boom->SetRadius(std::max(currentBoom, upRadius));
    if (currentBoom < checkBoom) return;
    SetEnabled(false);
    if (col_boom) col_boom->SetEnabled(false);
}

void PlayerAbil3::UpdateValues() {
    TriggeredAbility::UpdateValues();
    // Works out as a third of the power: 6 gives a scale of 2.
    new_scale = power * 0.5f / 1.5f;
    if (transPrt) transPrt->SetLocalScale(glm::vec3(new_scale));
    if (impulse) {
        impulse->maxBoom = power;
        impulse->checkBoom = power - 0.1f;
    }
}

void PlayerAbil3::Activate() {
    if (prt) prt->Play();
    if (impulse) impulse->StartBoom();
    if (Bar()) Bar()->InvokeDownPower(0.02f);
    PlayEquipSound(Random::Range(audio::EquipSound::kShockwave, audio::EquipSound::kShockwave + 2));
    Invoke("GoUpPower", 1, [this] { GoUpPower(); });
}

}  // namespace game::abilities
