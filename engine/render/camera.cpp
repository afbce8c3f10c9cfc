/*
 * Derives a camera's matrices and visibility tests from its pose and settings, and registers it
 * with RenderSystem while it is enabled. That registration is what lets main() find it.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

float Camera::aspect() const {
    if (targetTexture) return static_cast<float>(targetTexture->width()) / targetTexture->height();
    // A zero screen height gives a square aspect instead of a division by zero.
    return platform::Screen::height > 0
               ? static_cast<float>(platform::Screen::width) / platform::Screen::height
               : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
    // The camera looks along its local +Z, as the left-handed view space expects: the view is
    // just the inverse of its unscaled pose.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform().position()) *
                           glm::mat4_cast(transform().rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

// The layer must be 0 to 31, as it is both a shift count and an array index. Cheap tests run
// before the frustum.
bool Camera::Sees(const Bounds& b, int layer, const Frustum& frustum) const {
    if (!(cullingMask & (1u << layer))) return false;
    const float limit = layerCullDistances[static_cast<size_t>(layer)];
    // Distance is measured to the box's center, so with a limit of 50 a large box centered 60 away
    // is dropped even if its near side is closer.
    if (limit > 0 && glm::distance(transform().position(), b.center()) > limit) return false;
    return frustum.Intersects(b);
}

void Camera::Render() {
    RenderSystem::Get().RenderCamera(*this);
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : RenderSystem::Get().cameras()) {
        if (c->CompareTag("MainCamera")) return c;
        // On equal depth the earlier camera in the list stays; with no cameras the result is null.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

void Camera::OnEnable() {
    RenderSystem::Get().Register(this);
}
void Camera::OnDisable() {
    RenderSystem::Get().Unregister(this);
}

}  // namespace engine::render
