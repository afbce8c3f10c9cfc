#pragma once
// ObjBreakManager: the shared pool of shatter effects. Nine holders; each throws the broken
// object's own pieces (its mesh cut into hard-edged chunks, drawn with its material) that tumble
// under gravity, bounce on the snow and sink into it, with a puff of snow from the broken
// surface. A break takes the first holder whose puff is not playing (the puff lasts as long as
// the pieces fly); with all nine busy it shows nothing (the object still breaks; the log says so
// once). One per level scene, reached through Instance. The pieces touch nothing: a break looks
// the same in every run and changes none.
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <vector>

namespace engine::render {
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine::render

namespace game::track {

// The pieces of one holder in flight.
class BreakPieces : public engine::core::Behaviour {
  public:
    static constexpr int kPieces = 10;
    static constexpr float kLifetime = 1.5f;  // longest flight of a piece, sinking included

    // Cuts the mesh into pieces laid where they were on the object at the spawn's pose and
    // throws them off; a mesh whose arrays are gone throws none.
    void Throw(const engine::render::Mesh& mesh,
               const std::shared_ptr<engine::render::Material>& material,
               const engine::core::Transform& spawnTransform);
    int flying() const;

    void Awake() override;
    void Update() override;

  private:
    struct Piece {
        engine::render::MeshRenderer* renderer = nullptr;
        glm::vec3 velocity{0.0f}, spinAxis{0, 1, 0};
        float spin = 0, age = 0, lifetime = 0, floor = 0, rest = 0;
    };
    float Random01();

    std::array<Piece, kPieces> pieces_;
    uint64_t rng_ = 0x9e3779b97f4a7c15ull;
};

class ObjBreakManager : public engine::core::Behaviour {
  public:
    static inline ObjBreakManager* Instance = nullptr;
    static constexpr int kHolders = 9;

    std::vector<engine::core::Transform*> collectionTransform;
    std::array<std::vector<engine::render::ParticleSystem*>, kHolders> particles;

    // A pool object with its nine holders, as a root of the scene being built.
    static ObjBreakManager* Build();
    // material: the broken object's own, which its pieces are drawn with.
    void BreakObject(const std::shared_ptr<engine::render::Mesh>& mesh,
                     const std::shared_ptr<engine::render::Material>& material,
                     const engine::core::Transform& spawnTransform);

    void Awake() override;
    void OnDestroy() override;

  private:
    bool warnedBusy_ = false;
};

}  // namespace game::track
