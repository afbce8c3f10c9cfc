#pragma once
// What the run asks of the cup menu: a cup ticket picked up on the track unlocks the next locked
// cup. The cup menu implements it and publishes Instance; without one the ticket is taken and
// shown, and unlocks nothing.
#include "engine/core/component.h"

namespace game::lobby {

class MenuCups : public engine::core::Behaviour {
  public:
    static inline MenuCups* Instance = nullptr;
    virtual void UnlockNewCup() = 0;
};

}  // namespace game::lobby
