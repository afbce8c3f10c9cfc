/*
 * Registers a mesh renderer for drawing while it is enabled, and works out its world bounds from
 * the mesh and the pose.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"

namespace engine::render {

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return {};
    const Bounds& local = mesh->bounds();
    const unsigned version = transform().version();
    BoundsCache& c = bounds_;
    // Comparing the local box too catches a mesh that was swapped or applied again while the
    // object stood still.
    if (!c.valid || c.transformVersion != version || c.local.min != local.min ||
        c.local.max != local.max) {
        c = {version, local, local.Transformed(transform().localToWorldMatrix()), true};
    }
    return c.world;
}

void MeshRenderer::OnEnable() {
    RenderSystem::Get().Register(this);
}

void MeshRenderer::OnDisable() {
    // Deactivated objects hear nothing; they start invisible when they come back.
    visible_ = false;
    RenderSystem::Get().Unregister(this);
}

}  // namespace engine::render
