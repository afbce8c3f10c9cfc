#pragma once
// Steps the physics world of every loaded scene once per fixed step, after every FixedUpdate,
// and restores the class-wide physics settings on an engine reset. Installed on first use by
// any collider or body.
#include "engine/core/engine.h"

namespace engine::physics {

class PhysicsSystem : public core::System {
  public:
    void FixedStep() override;
    void Reset() override;
};

}  // namespace engine::physics
