#pragma once
// What the level driver asks of the screens that follow a run's end.
#include "engine/core/component.h"

namespace game::level {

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
