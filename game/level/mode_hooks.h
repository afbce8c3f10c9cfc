#pragma once
// What the level driver and the run ask of the game mode of the level (plain, timed,
// checkpoint gates, crystals) and of the endless track. The mode's component implements
// IngameType and publishes Instance; without one the run is a plain run: the goal is met at the
// finish line and nothing else decides the outcome.
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <vector>

namespace game::level {

class IngameType : public engine::core::Behaviour {
  public:
    static inline IngameType* Instance = nullptr;
    virtual void Prepare() = 0;
    virtual void PrepareType() = 0;
    virtual void Begin() = 0;
    virtual void Break() = 0;
    virtual bool isTypeDone() = 0;
    virtual void SetCheckpoint() = 0;
    virtual void UpdateToLastPoint() = 0;
};

// The checkpoint-item mode hears about rewinds.
class IngameTypeCheck : public engine::core::Behaviour {
  public:
    static inline IngameTypeCheck* Instance = nullptr;
    virtual void RestorePlayer() = 0;
};

// The timed mode: a time pickup adds TimeAddValue() seconds to TimeLeft().
class IngameTypeTime : public engine::core::Behaviour {
  public:
    static inline IngameTypeTime* Instance = nullptr;
    virtual int TimeLeft() const = 0;
    virtual void TimeLeft(int seconds) = 0;
    virtual int TimeAddValue() = 0;
};

// The crystal mode counts the crystals the run breaks.
class IngameTypeCrystal : public engine::core::Behaviour {
  public:
    static inline IngameTypeCrystal* Instance = nullptr;
    virtual void BreakCrystal() = 0;
};

// The endless track of a cup: its path, its start and its reset.
class EndlessTrack : public engine::core::Behaviour {
  public:
    static inline EndlessTrack* Instance = nullptr;
    virtual std::vector<glm::vec3> GetProgressPath() = 0;
    virtual glm::vec3 GetStartPath() = 0;
    virtual void ResetTrack() = 0;
};

// The screens that follow a run's end before the results: the extra-life offer of a failed run
// and the choice where to restart. Without them a failed run goes straight to the results and a
// restart goes back to the level start.
class GameLifeBonus : public engine::core::Behaviour {
  public:
    static inline GameLifeBonus* Instance = nullptr;
    virtual void Show() = 0;
};

class GameRestart : public engine::core::Behaviour {
  public:
    static inline GameRestart* Instance = nullptr;
    virtual void Show() = 0;
};

}  // namespace game::level
