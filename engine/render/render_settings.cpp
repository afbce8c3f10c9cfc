/*
 * Fetches the active scene's look settings afresh on each call, caching nothing here.
 */
#include "engine/render/render_settings.h"

#include "engine/core/scene.h"

namespace engine::render {

RenderSettings& RenderSettings::Active() {
    return core::SceneManager::GetActiveScene().Extension<RenderSettings>();
}

}  // namespace engine::render
