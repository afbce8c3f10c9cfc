#pragma once
// What the run asks of the tutorial hints: the speed-protection hint and the choice of the
// steering scheme. The hints overlay implements it and publishes Instance; without it the run
// goes on as if the hint had been answered (the scheme choice defaults to the buttons).
#include "engine/core/component.h"

namespace game::lobby {

class MenuHelp : public engine::core::Behaviour {
  public:
    static inline MenuHelp* Instance = nullptr;
    virtual void ShowSpeedProtect() = 0;
    virtual void ShowControlChoice() = 0;
};

}  // namespace game::lobby
