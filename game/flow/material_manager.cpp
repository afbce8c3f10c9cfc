/*
 * Collects the distinct materials of the active scene, unless a list was already given, and
 * disables the editor keyword on each.
 */
#include "game/flow/material_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

#include <algorithm>

namespace game::flow {

void MaterialManager::UpdateMaterial() {
    // A filled list is kept as it is, so a second call does not search the scene again.
    if (materials.empty())
        for (auto* root : engine::core::SceneManager::GetActiveScene().GetRootGameObjects())
            for (auto* r : root->GetComponentsInChildren<engine::render::MeshRenderer>(true))
                if (r->material &&
                    std::find(materials.begin(), materials.end(), r->material) == materials.end())
                    materials.push_back(r->material);
    engine::core::log::Info("Material Mobile");
    for (const auto& m : materials)
        if (m) m->DisableKeyword(kEditorKeyword);
}

}  // namespace game::flow
