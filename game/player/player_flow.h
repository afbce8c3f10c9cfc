#pragma once
// PlayerFlow: the player's sledge on the slope. One rigid body (rider and animal are children)
// that the physics moves under the forces added here every fixed step: a forward drive that
// follows the slope, steering torque and side push, extra gravity and a nose-down torque in the
// air. It keeps the ground/air state from contacts and the surface kinds, drives the rider's
// animation, the sliding sounds and effects, and the run's transitions (start, finish, crash,
// rewind, restart, lobby). Exactly one per level scene, reached through Instance. What happens
// to it is reported to its owner (run_owner.h), which decides the run's outcome.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/player/run_owner.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

namespace engine::physics {
class Rigidbody;
class Collider;
}  // namespace engine::physics
namespace engine::render {
class ParticleSystem;
class ImpulseSource;
}  // namespace engine::render
namespace engine::audio {
class AudioSource;
class AudioClip;
}  // namespace engine::audio
namespace engine::anim {
class Animator;
}

namespace game::player {

// The scene-configured parts of the player, filled by whoever builds the player object.
struct PlayerRig {
    engine::physics::Collider* BreakTrigger = nullptr;  // the crash sensor
    engine::render::ImpulseSource* impulseBreak = nullptr;
    engine::render::ImpulseSource* impulseExp = nullptr;
    engine::render::ParticleSystem* trail_protect = nullptr;
    engine::render::ParticleSystem *particle_snow = nullptr, *particle_snow_heavy = nullptr,
                                   *particle_down = nullptr, *particle_ice = nullptr,
                                   *particle_surface = nullptr, *particle_checkpoint = nullptr,
                                   *particle_finish = nullptr, *particle_gift = nullptr,
                                   *particle_time = nullptr, *particle_speed = nullptr,
                                   *particle_check = nullptr, *particle_fly = nullptr,
                                   *particle_protect_impact = nullptr;
    engine::audio::AudioSource *snd_snow = nullptr, *snd_turn = nullptr, *snd_surface = nullptr,
                               *snd_ice = nullptr, *snd_fly = nullptr, *snd_protectSpeed = nullptr,
                               *snd = nullptr;
    std::vector<std::shared_ptr<engine::audio::AudioClip>>
        sndClips;  // [0] landing thump, [1] crash
};

class PlayerFlow : public engine::core::Behaviour {
  public:
    static inline PlayerFlow* Instance = nullptr;
    static inline engine::core::Transform* PlayerTransform = nullptr;
    static inline bool isPlayerBreak = false;
    static inline bool isProtected = false;
    static inline RunOwner* owner = nullptr;  // the level driver, while there is one
    static inline int skinData[2] = {0, 0};

    // Fixed numbers of the model.
    static constexpr float angleSpeed = 8, down_turn = 60, inAirStart = 0.35f, impactPower = 10,
                           tiltValueMul = 4, tiltValueSnow = 0.7f, air_const_default = 0.4f,
                           ice_const = 0.01f, volume_range = 0.025f, volume_range_fast = 0.1f;

    PlayerRig rig;
    std::vector<engine::anim::Animator*> playerAnim;

    // Run state, as the run's rules name it.
    float speed = 0, speed_normal = 0, acceleration_time = 0;
    bool isTiltScreen = false;
    float tiltValue = 0, angle_acceleration = 0;
    float down_speed = 0, down_rotate = 0, down_speed_go = 1.25f, down_speed_max = 120,
          down_rotate_go = 0.05f;
    float acceleration_previous = 0, acceleration_current = 0;
    float rotate_step = 0, rotate_speed = 0, rotate_step_add = 3, rotate_step_off = 3.5f,
          rotate_step_max_const = 18, rotate_speed_add = 2, rotate_speed_off = 1.3f,
          rotate_step_max = 0, rotate_speed_max = 30;
    float current_AnimTurn = 0, current_AnimUpDown = 0, velocityTurn = 0.1f,
          velocityUpDown = 0.075f;
    int colision_index = 0, enterSurface_index = 0, enterSnow_index = 0, enterIce_index = 0;
    float inAirTime = 0, speed_protect = 0;
    bool saveMode = false;
    float air_mul = 0, ice_mul = 0;
    bool isSurface = false, isSnow = false, isIce = false, isFly = false;
    engine::core::GameObject* pSledgeBreak = nullptr;
    bool isPlayerDown = false, isUpDownAnim = false, clearPath = false;
    bool isPretectedHelp = false;

    // The recorded path (grounded poses, one a second) and the rewind's choice.
    std::vector<glm::vec3> PlayerPathPos;
    std::vector<glm::quat> PlayerPathRot;
    int PathID = 0, RestoreID = 0;

    engine::physics::Rigidbody* body() const { return rb_; }
    int SledgeID() const { return skinData[0]; }
    bool IsSaveMode() const { return saveMode; }

    void UpdatePlayerSkin();
    void UpdateControlType();
    void startMove();
    void SetClearPath() { clearPath = true; }
    void PlayerFinish();
    void PlayerBreak();
    void Restart();
    void PlayerLobby();
    void Impact();
    void Impulse();
    void ImpulseDown();
    void setBreak();
    void setSound(bool on);
    void pauseSound(bool pause);
    void RestorePlayer();
    void TeleportPlayer(const engine::core::Transform& target);
    void RecordPathAction();
    void ActivateBreakTrigger();
    void RevertBackCollisionDetection();
    // The crash sensor touched a solid collider.
    void OnSensorContact(engine::physics::Collider& other);

    void PlayParticleCheckpoint();
    void PlayParticleFinish();
    void PlayParticleGift();
    void PlayParticleTime();
    void PlayParticleSpeed();
    void PlayParticleCheck();

    // Steering as the run reads it this step (both or neither: not steering).
    static bool SteerLeft();
    static bool SteerRight();
    static float WrapAngle(float degrees);
    float Pitch() const;
    float Roll() const;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::physics::Collision& c) override;
    void OnCollisionExit(const engine::physics::Collision& c) override;

  private:
    void ResetPlayerMove();
    void playerMove();
    void playerProtect();
    void playerControl();
    // The share of the full steering this step: 1 for a finger, a key's response curve while
    // a key or the stick holds the side.
    float SteerReach();
    float keyHeld_ = 0;  // seconds the steering key has held its side
    int keySide_ = 0;    // -1 left, 1 right, 0 none
    void playerGravity();
    void playerSounds();
    void playerBreak();
    void GroundSteering();
    void enableRotation();
    void airRotation();
    void RecordPath();
    void CollisionBreak();
    void deactivateCutScene();
    void AnimateTurn();
    void AnimateUpDown();
    void SetAnimFloat(int controller, const char* name, float value);
    void PlayRiderState(const char* state, float normalizedTime = -1);
    engine::core::Routine Tick();

    engine::physics::Rigidbody* rb_ = nullptr;
    float pitchDamp_ = 0.7f;  // sliding-loop pitch
};

}  // namespace game::player
