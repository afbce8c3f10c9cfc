/*
 * Looks names up by exact match in a linear scan, so the first of two equal names wins and the
 * result indexes the vector directly.
 */
#include "engine/anim/anim_controller.h"

namespace engine::anim {

int AnimLayer::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimController::FindParameter(const std::string& paramName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == paramName) return static_cast<int>(i);
    return -1;
}

}  // namespace engine::anim
