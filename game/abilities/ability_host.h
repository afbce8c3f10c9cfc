#pragma once
// AbilityHost: the side of the run that the carried details see. The details fire, push and
// blast by themselves; what they ask of the run (the steering zones, the sledge, whether the
// run is over) and what they show through it (the camera's messages and slow motion, the
// steering overlay's hint) go through here. The level attaches one (Instance) while a level
// scene runs; without it the details ride along and show nothing.
namespace engine::core {
class Transform;
}

namespace game::abilities {

class AbilityHost {
  public:
    static inline AbilityHost* Instance = nullptr;

    virtual bool BothZonesPressed() const = 0;  // both steering zones touched
    virtual bool IsRunOver() const = 0;
    virtual const engine::core::Transform* Sledge() const = 0;  // null before the player exists
    virtual void ShowBlast() = 0;  // the explosion message and the chance of slow motion
    virtual void SlowMo(float seconds, float scale) = 0;
    virtual void ShowAbilityHint() = 0;  // the steering overlay's "both halves fire" hint
    // The first full bar's tutorial: the hints overlay's window where there is one (it holds the
    // game until confirmed), else the short hint in slow motion.
    virtual void ShowAbilityTutorial() = 0;

  protected:
    ~AbilityHost() = default;
};

}  // namespace game::abilities
