#pragma once
// Parts: one part variant of a travel level (the object "Part" under IngameType/Parts). The
// mode switches the played one on and the others off through it.
#include "engine/core/component.h"

namespace game::level {

class Parts : public engine::core::Behaviour {
  public:
    void Activate();    // shows its object
    void Deactivate();  // hides it, if shown
};

}  // namespace game::level
