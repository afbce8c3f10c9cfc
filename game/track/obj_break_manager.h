#pragma once
// ObjBreakManager: the shared pool of shatter effects. Nine holders, each a burst of pieces
// emitted from the surface of whatever mesh broke, placed where it broke. A break takes the
// first holder that is not playing; with all nine busy it shows nothing (the object still
// breaks; the log says so once). One per level scene, reached through Instance.
#include "engine/core/component.h"

#include <array>
#include <memory>
#include <vector>

namespace engine::render {
class Mesh;
class ParticleSystem;
}  // namespace engine::render

namespace game::track {

class ObjBreakManager : public engine::core::Behaviour {
  public:
    static inline ObjBreakManager* Instance = nullptr;
    static constexpr int kHolders = 9;

    std::vector<engine::core::Transform*> collectionTransform;
    std::array<std::vector<engine::render::ParticleSystem*>, kHolders> particles;

    // A pool object with its nine holders, as a root of the scene being built.
    static ObjBreakManager* Build();
    void BreakObject(const std::shared_ptr<engine::render::Mesh>& mesh,
                     const engine::core::Transform& spawnTransform);

    void Awake() override;
    void OnDestroy() override;

  private:
    bool warnedBusy_ = false;
};

}  // namespace game::track
