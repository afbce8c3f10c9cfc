#pragma once
// What the run asks of the carried details. Each detail's component publishes its Instance
// while it is carried (null otherwise); the run tests the instance before every call. The
// details themselves implement these interfaces.
#include "engine/core/component.h"

namespace game::abilities {

// The power bar and the choice of the carried triggered ability, and what the level driver
// asks of the carried details at the run's turns.
class PlayerAbil : public engine::core::Behaviour {
  public:
    static inline PlayerAbil* Instance = nullptr;
    virtual void PrepareAbility() = 0;
    virtual void Begin() = 0;
    virtual void Hide() = 0;
    virtual void SetCheckpoint() = 0;
    virtual void ResetToStart() = 0;
    virtual void UpdateToLastPoint() = 0;
    // The energy pickup: the bar is full now and that is also its checkpoint value.
    virtual void RestartStart() = 0;
};

// Thrust.
class PlayerAbil1 : public engine::core::Behaviour {
  public:
    static inline PlayerAbil1* Instance = nullptr;
    virtual void StopFail() = 0;
};

// Shield.
class PlayerAbil4 : public engine::core::Behaviour {
  public:
    static inline PlayerAbil4* Instance = nullptr;
    static inline bool isProtected = false;
    virtual void StopFail() = 0;
};

// Magnet: a pickup its sphere touched starts flying; the magnet shows it.
class PlayerActiv0 : public engine::core::Behaviour {
  public:
    static inline PlayerActiv0* Instance = nullptr;
    virtual void Activate() = 0;
};

// Ice grip: its effect runs while on ice.
class PlayerActiv1 : public engine::core::Behaviour {
  public:
    static inline PlayerActiv1* Instance = nullptr;
    virtual void PlayParticle() = 0;
    virtual void StopParticle() = 0;
};

// Climb assist: enabled at each start, reset when the run stops.
class PlayerActiv2 : public engine::core::Behaviour {
  public:
    static inline PlayerActiv2* Instance = nullptr;
    virtual void Reset() = 0;
};

// Air control: its effect runs while airborne.
class PlayerActiv3 : public engine::core::Behaviour {
  public:
    static inline PlayerActiv3* Instance = nullptr;
    virtual void PlayParticle() = 0;
    virtual void StopParticle() = 0;
};

// Amplifier: multiplies the other details' strength.
class PlayerActiv4 : public engine::core::Behaviour {
  public:
    static inline PlayerActiv4* Instance = nullptr;
    virtual float MultiPower() const = 0;
};

}  // namespace game::abilities
