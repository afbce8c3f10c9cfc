/*
 * Runs the boost in fixed steps: Activate starts it, FixedUpdate raises and then fades the push,
 * and the component switches itself off at the end.
 */
#include "game/player/player_speed.h"

#include "engine/core/core.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/player/fx.h"

namespace game::player {

using namespace engine::core;

namespace {
OnReset g_reset([] { PlayerSpeed::Instance = nullptr; });
}

void PlayerSpeed::Awake() {
    Instance = this;
}

void PlayerSpeed::Start() {
    if (activeTime <= 0) SetEnabled(false);  // off until a pickup activates it
}

void PlayerSpeed::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PlayerSpeed::Activate() {
    isOff = false;
    // The time is set, not added, while acceleration_current goes on from its present value.
    activeTime = 3;
    fx::Play(prt);
    fx::SetVolume(snd, 1);
    fx::Pause(snd, false);
    SetEnabled(true);
}

void PlayerSpeed::FixedUpdate() {
    auto* rb = GetComponent<engine::physics::Rigidbody>();
    const float dt = Time::fixedDeltaTime;
    if (activeTime > 0) {
        activeTime -= dt;
        // acceleration_previous carries the rate of change between steps, so rise and fade join
        // smoothly.
        acceleration_current =
            mathf::SmoothDamp(acceleration_current, power, acceleration_previous, 5, dt);
    } else {
        if (!isOff) {
            fx::StopEmitting(prt);
            isOff = true;
        }
        acceleration_current =
            mathf::SmoothDamp(acceleration_current, 0, acceleration_previous, 2, dt);
        // From full volume this takes 20 steps.
        fx::SetVolume(snd, fx::Volume(snd) - 0.05f);
    }
    if (rb && !rb->isKinematic())
        rb->AddRelativeForce(glm::vec3(0, 0, acceleration_current),
                             engine::physics::ForceMode::VelocityChange);
    // Both tests are needed, as the push is also below 1 when a boost begins.
    if (activeTime <= 0 && acceleration_current <= 1) {
        SetEnabled(false);
        fx::SetVolume(snd, 0);
        acceleration_current = 0;
    }
}

}  // namespace game::player
