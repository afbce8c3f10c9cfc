#pragma once
// What the run asks of the currency store: a gift picked up on the track goes to the player's
// gifts. The store's component implements it and publishes Instance; without one the gift still
// counts in the run (its statistics and the in-run counter), and the results bank it later.
#include "engine/core/component.h"

namespace game::economy {

class CoinsManager : public engine::core::Behaviour {
  public:
    static inline CoinsManager* Instance = nullptr;
    virtual void AddGift() = 0;
};

}  // namespace game::economy
