/*
 * Answers the abilities' questions about the run from the static state of the player classes, and
 * passes their effects on to the camera and the steering overlay. Awake() publishes the object as
 * AbilityHost::Instance and OnDestroy() withdraws it, so abilities reach the level through that
 * pointer alone. Effects whose target is not found are skipped.
 */
#include "game/level/level_ability_host.h"
#include "game/level/lobby_hooks.h"

#include "engine/core/core.h"
#include "game/core/need.h"
#include "game/level/level_ui.h"
#include "game/player/camera_manager.h"
#include "game/player/control_manager.h"
#include "game/player/player_flow.h"

namespace game::level {

using player::CameraManager;
using player::ControlManager;
using player::PlayerFlow;

void LevelAbilityHost::Awake() {
    abilities::AbilityHost::Instance = this;
}

void LevelAbilityHost::OnDestroy() {
    // Clears the pointer only while it is still this host, so a newer host that has taken over
    // stays published.
    if (abilities::AbilityHost::Instance == this) abilities::AbilityHost::Instance = nullptr;
}

bool LevelAbilityHost::BothZonesPressed() const {
    return ControlManager::isLeftPressed && ControlManager::isRightPressed;
}

bool LevelAbilityHost::IsRunOver() const {
    return PlayerFlow::isPlayerBreak;
}

const engine::core::Transform* LevelAbilityHost::Sledge() const {
    return PlayerFlow::PlayerTransform;
}

void LevelAbilityHost::ShowBlast() {
    if (auto* cam = core::Need<CameraManager>()) {
        cam->ShowMessage(player::CameraMessage::explosion);
        cam->SlowMo();
    }
}

void LevelAbilityHost::SlowMo(float seconds, float scale) {
    if (auto* cam = core::Need<CameraManager>()) cam->SlowMoActivate(seconds, scale);
}

void LevelAbilityHost::ShowAbilityHint() {
    if (auto* controls = core::Need<ControlUI>()) controls->ShowAbil();
}

void LevelAbilityHost::ShowAbilityTutorial() {
    // With a MenuHelp present its own lesson replaces the hint and the slow motion.
    if (MenuHelp::Instance) {
        MenuHelp::Instance->ShowAbilityJump();
        return;
    }
    ShowAbilityHint();
    SlowMo(0.5f, 0.15f);
}

}  // namespace game::level
