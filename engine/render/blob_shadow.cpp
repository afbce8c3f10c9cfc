/*
 * Supplies the ground point under an object, from the custom probe if set, else from a flat plane,
 * and keeps the shadow registered with RenderSystem while enabled.
 */
#include "engine/render/blob_shadow.h"

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace engine::render {

std::optional<GroundHit> BlobShadow::Probe() const {
    const glm::vec3 from = transform().position();
    if (groundProbe) return groundProbe(from);
    if (from.y < groundHeight) return std::nullopt;
    return GroundHit{{from.x, groundHeight, from.z}, {0, 1, 0}};
}

void BlobShadow::OnEnable() {
    RenderSystem::Get().Register(this);
}
void BlobShadow::OnDisable() {
    RenderSystem::Get().Unregister(this);
}

}  // namespace engine::render
