/*
 * Finds screen elements by name and logs the failures; with the missing-component error written
 * here, the template in the header needs no log include.
 */
#include "game/flow/screen_child.h"

#include "engine/core/log.h"
#include "game/core/need.h"

namespace game::flow {

engine::core::GameObject* Child(const engine::core::GameObject& screen, const std::string& name) {
    engine::core::GameObject* o = screen.FindChild(name);
    // The error is only logged, so callers still have to handle null.
    if (!o) engine::core::log::Error("Screen {} has no element '{}'", screen.name(), name);
    return o;
}

void ReportMissingComponent(const engine::core::GameObject& screen, const std::string& name,
                            const std::type_info& component) {
    engine::core::log::Error("Screen {}: element '{}' has no {}", screen.name(), name,
                             core::TypeName(component));
}

}  // namespace game::flow
