/*
 * Writes the fog end into the active render settings and hands the bloom preset to a hook.
 */
#include "game/flow/shader_manager.h"

#include "engine/render/render_settings.h"
#include "game/flow/flow_hooks.h"

namespace game::flow {

void ShaderManager::UpdateFog(bool isFar) {
    engine::render::RenderSettings::Active().fogEnd = isFar ? kFogEndFar : kFogEndNear;
}

void ShaderManager::Start() {
    if (FlowHooks::selectBloomPreset) FlowHooks::selectBloomPreset(lightType);
    // Cleared whether or not a hook took the preset.
    lightType = 0;
}

}  // namespace game::flow
