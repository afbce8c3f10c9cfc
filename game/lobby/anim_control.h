#pragma once
// AnimControl: switches its object's animator off when the animation says it is done (the clip
// event "end"), so a finished pop-up or bubble costs nothing per frame until it plays again;
// whoever plays it switches the animator back on.
#include "engine/core/component.h"

namespace game::lobby {

class AnimControl : public engine::core::Behaviour {
  public:
    void DisableAnim();
    void Awake() override;
};

}  // namespace game::lobby
