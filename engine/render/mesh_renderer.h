#pragma once
// Draws a mesh with a material at its object's pose, on its object's layer. Its world bounds
// decide culling; when the renderer starts or stops being seen by any camera, the enabled
// behaviours of its object hear OnBecameVisible / OnBecameInvisible. Without a display,
// isVisible is kept only for renderers whose object hears those callbacks.
#include "engine/core/component.h"
#include "engine/render/bounds.h"

#include <memory>

namespace engine::render {

class Material;
class Mesh;

class MeshRenderer : public core::Behaviour {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : mesh(std::move(mesh)), material(std::move(material)) {}

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;

    // Kept from the last call while the pose and the mesh's own bounds stand still: culling
    // asks every frame for every renderer, and most of the scene never moves.
    Bounds worldBounds() const;
    bool isVisible() const { return visible_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;
    bool visible_ = false;
    bool seen_ = false;  // by a camera in this frame's cull, until the visibility update
    struct BoundsCache {
        unsigned transformVersion = 0;
        Bounds local, world;
        bool valid = false;
    };
    mutable BoundsCache bounds_;
};

}  // namespace engine::render
