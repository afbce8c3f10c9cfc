#pragma once
// Small pieces of scenery dressing: parts that turn while someone can see them, and a child's
// voice when something passes.
#include "engine/core/component.h"

namespace game::track {

// Turns about its own forward axis by rotate_speed degrees each physics step, only while seen.
class Rotation : public engine::core::Behaviour {
  public:
    float rotate_speed = 5;

    void FixedUpdate() override;
    void OnBecameVisible() override { visible_ = true; }
    void OnBecameInvisible() override { visible_ = false; }

  private:
    bool visible_ = false;
};

// A voice at its place when anything enters its trigger.
class ChildVoice : public engine::core::Behaviour {
  public:
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

}  // namespace game::track
