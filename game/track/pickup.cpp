/*
 * Runs the shared life of a pickup on three flags: `taken_`, `isMove` and `isAdded`. A trigger
 * contact either takes the pickup, which runs the kind's Take, registers it for restoring and may
 * start a timer, or begins a flight that Update carries on frame by frame. Restore clears all
 * three flags and shows the look again, so the pickup can be taken once more.
 */
#include "game/track/pickup.h"

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/abilities/equipped_effects.h"
#include "game/player/fx.h"
#include "game/player/player_flow.h"

namespace game::track {

using namespace engine::core;
using player::PlayerFlow;

bool IsPlayer(const engine::physics::Collider& c) {
    return c.CompareTag("Player");
}

bool IsMagnet(const engine::physics::Collider& c) {
    return c.CompareTag("PlayerMagnit");
}

void Pickup::Awake() {
    initPos = transform().position();
    coll = GetComponent<engine::physics::SphereCollider>();
    visual = gameObject().FindChild("mesh");
    prt = gameObject().GetComponentInChildren<engine::render::ParticleSystem>(true);
}

bool Pickup::TakenBy(const engine::physics::Collider& other) const {
    return IsPlayer(other);
}

// The base loss is counted per frame and ignores the frame time: from 10, `speed` drops below zero
// on the 29th frame of flight (10 - 29 * 0.35 = -0.15).
float Pickup::SpeedLoss(float) const {
    return 0.35f;
}

void Pickup::OnTriggerEnter(engine::physics::Collider& other) {
    if (taken_ || !Accepts()) return;
    if (PlayerFlow::isPlayerBreak) {
        isMove = false;
        return;
    }
    if (TakenBy(other)) {
        taken_ = true;
        isMove = false;
        Take();
        Register();
        // The count drops before it is tested, so 3 gives two timed returns, and 1 or 0 gives
        // none.
        if (--restore_count > 0 && TimedReappearance())
            Invoke("Restore", restore_time, [this] { Restore(); });
    } else if (IsMagnet(other) && Flies()) {
        if (auto* magnet = abilities::PlayerActiv0::Instance) magnet->Activate();
        StartFlight();
    }
}

void Pickup::StartFlight() {
    isMove = true;
}

void Pickup::Register() {
    if (isAdded) return;
    isAdded = true;
    level::RestoreManager::Add(kind_, this);
}

void Pickup::Update() {
    if (!isMove) return;
    const Transform* target = PlayerFlow::PlayerTransform;
    if (PlayerFlow::isPlayerBreak || !target) {
        isMove = false;
        return;
    }
    const float dt = static_cast<float>(Time::deltaTime);
    // `speed` times the frame time is the smoothing time, so the pull tightens as `speed` falls:
    // with frames of 0.02 s the first step smooths over 9.65 * 0.02 = 0.193 s.
    speed -= SpeedLoss(dt);
    // A smoothing time at or below zero snaps: a pickup that flew too long lands on the sledge.
    const glm::vec3 at = mathf::SmoothDamp(transform().position(), target->position(), velocity,
                                           std::max(0.0001f, speed * dt), dt);
    transform().SetPosition(at);
}

void Pickup::HideLook() {
    if (coll) coll->SetEnabled(false);
    if (visual) visual->SetActive(false);
    player::fx::StopAndClear(prt);
}

void Pickup::ShowLook() {
    if (coll) coll->SetEnabled(true);
    if (visual) visual->SetActive(true);
    player::fx::Play(prt);
}

void Pickup::Restore() {
    isMove = false;
    isAdded = false;
    // A restart may come while the timed return is still pending; cancelling it prevents a second
    // Restore in the middle of the next run.
    if (TimedReappearance()) CancelInvoke("Restore");
    if (RestoresPosition()) transform().SetPosition(initPos);
    // SmoothDamp keeps its state in `velocity`, so a leftover value would carry into the next
    // flight.
    velocity = glm::vec3(0);
    speed = 10;
    taken_ = false;
    ShowLook();
}

}  // namespace game::track
