/*
 * Touches are polled once a frame, matched to a zone and turned into two shared steering flags
 * that the sledge code reads later. Update hands each touch to ReadTouch and closes with EndFrame,
 * and does nothing until TouchSystem(true) has been called. The scheme is loaded in Awake and
 * changed through SetControl, which saves it and passes it on to the bindings, the player and the
 * camera.
 */
#include "game/player/control_manager.h"

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/input/touch_zone.h"
#include "engine/ui/event_system.h"
#include "game/core/int_parse.h"
#include "game/core/need.h"
#include "game/core/saving.h"
#include "game/player/camera_manager.h"
#include "game/player/controls.h"
#include "game/player/player_flow.h"

#include <cstring>
#include <string>

namespace game::player {

using engine::input::Input;
using engine::input::TouchPhase;
using engine::input::TouchZone;
using game::core::Saving;

namespace {
engine::core::OnReset g_reset([] {
    ControlManager::Instance = nullptr;
    ControlManager::isLeftPressed = ControlManager::isRightPressed = false;
    ControlManager::ControlSystem = 0;
    ControlManager::onPause = nullptr;
    ControlManager::onControlChanged = nullptr;
    ControlManager::eventSystemOn = true;
});
}  // namespace

float ControlManager::SidewaysAcceleration() {
    return Input::acceleration().x;
}

void ControlManager::Awake() {
    Instance = this;
    ControlSystem = core::intParse::ParseFast(Saving::getData(Saving::Player::settings, "cntrl"));
    // Only 2 selects the tilt table; 0, no choice yet, gets the same bindings as the buttons.
    Controls::Apply(ControlSystem == 2);
}

void ControlManager::OnDestroy() {
    // An instance destroyed after a newer one woke must not clear the newer one's pointer.
    if (Instance == this) Instance = nullptr;
}

void ControlManager::SetControl(int value) {
    // Set before the calls below, because PlayerFlow::UpdateControlType reads this static and
    // takes no argument.
    ControlSystem = value;
    Controls::Apply(value == 2);
    Saving::setData(Saving::Player::settings, "cntrl", std::to_string(value));
    if (auto* p = core::Need<PlayerFlow>()) p->UpdateControlType();
    if (auto* cam = core::Need<CameraManager>()) cam->UpdateControlType();
    if (onControlChanged) onControlChanged(value);
}

void ControlManager::EventSystem(bool on) {
    eventSystemOn = on;
    engine::ui::EventSystem::enabled = on;
}

void ControlManager::TouchSystem(bool on) {
    touchReading_ = on;
    // With reading off no lift reaches ReadTouch, so a held side would stay pressed.
    if (!on) isLeftPressed = isRightPressed = false;
}

void ControlManager::ReadTouch(const char* tag, Phase phase) {
    if (!tag || !*tag) return;  // outside every zone
    if (phase == Phase::Began) {
        if (std::strcmp(tag, str_left) == 0)
            isLeftPressed = true;
        else if (std::strcmp(tag, str_right) == 0)
            isRightPressed = true;
        else if (onPause)
            onPause();
    } else if (phase == Phase::Ended) {
        if (std::strcmp(tag, str_left) == 0)
            isLeftPressed = false;
        else if (std::strcmp(tag, str_right) == 0)
            isRightPressed = false;
    }
}

void ControlManager::EndFrame(int touchesOnScreen) {
    // Catches a finger that slid off its zone before lifting, for which ReadTouch cleared no flag.
    if (touchesOnScreen == 0) isLeftPressed = isRightPressed = false;
}

void ControlManager::Update() {
    if (!touchReading_) return;
    const int n = Input::touchCount();
    // The flag is tested on each pass, and again before EndFrame, because a touch can run onPause,
    // which may switch the reading off halfway through the list.
    for (int i = 0; i < n && touchReading_; ++i) {
        const engine::input::Touch t = Input::GetTouch(i);
        const TouchZone* zone = TouchZone::Hit(t.position);
        const char* tag = zone ? zone->tag().c_str() : "";
        if (t.phase == TouchPhase::Began)
            ReadTouch(tag, Phase::Began);
        else if (t.phase == TouchPhase::Ended)
            ReadTouch(tag, Phase::Ended);
    }
    if (touchReading_) EndFrame(n);
}

}  // namespace game::player
