#pragma once
// DontDestroy: keeps the long-lived managers' object alive across scene loads, once per
// process. A second copy (made when the start-up scene is entered again) switches its object
// off at creation, so its managers never run.
#include "engine/core/component.h"

namespace game::flow {

class DontDestroy : public engine::core::Behaviour {
  public:
    static inline bool created = false;

    void Awake() override;
};

}  // namespace game::flow
