/*
 * Gives the screen hook a default that forwards to UIManager, doing nothing without an instance.
 */
#include "game/flow/flow_hooks.h"

namespace game::flow {

std::function<void(UIManager::id, bool)> FlowHooks::screen = [](UIManager::id uiID, bool show) {
    if (!UIManager::Instance) return;
    if (show)
        UIManager::ShowUI(uiID);
    else
        UIManager::HideUI(uiID);
};

}  // namespace game::flow
