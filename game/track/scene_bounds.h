#pragma once
// Two helpers a level scene carries once, read by the scene loader when the scene has loaded:
// the lens flare towards the sun, which takes the scene's main camera (FlareObject), and the box
// the scene's physics lives in (PhysicBounds), over which the loader rebuilds the broad phase.
#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace engine::render {
class LensFlare;
}

namespace game::track {

class FlareObject : public engine::core::Behaviour {
  public:
    static inline FlareObject* Instance = nullptr;
    engine::render::LensFlare* flare = nullptr;

    void UpdateCamera();  // the flare takes the scene's main camera

    void Awake() override;
    void OnDestroy() override;
};

class PhysicBounds : public engine::core::Behaviour {
  public:
    static inline PhysicBounds* Instance = nullptr;

    struct Box {
        glm::vec3 min{1}, max{-1};  // empty (min above max) unless set
        bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    };
    // The world box of its box volume, or an empty box when the scene has none.
    static Box Bounds();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game::track
