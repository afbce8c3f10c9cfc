// The platform seam of Input: SDL events become Input's feed, and a System brings the state up
// to date once per frame even when nothing reads it (so tilt ramps on frame time).
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/platform/screen.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <optional>

namespace engine::input {

namespace {

using platform::Screen;

class InputSystem : public core::System {
  public:
    void Animate() override { Input::Sync(); }
};

// SDL finger ids are arbitrary 64-bit values; the game sees small ones, the lowest free from 1
// (the mouse is 0).
std::map<SDL_FingerID, int> g_fingers;
core::OnReset g_reset([] { g_fingers.clear(); });

int FingerId(SDL_FingerID sdl, bool create) {
    if (auto it = g_fingers.find(sdl); it != g_fingers.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    while (std::any_of(g_fingers.begin(), g_fingers.end(), [&](auto& f) { return f.second == id; }))
        ++id;
    g_fingers[sdl] = id;
    return id;
}

std::optional<Key> MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_a:
            return Key::A;
        case SDLK_d:
            return Key::D;
        case SDLK_p:
            return Key::P;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;  // a phone's back button
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_F3:
            return Key::F3;
        case SDLK_F11:
            return Key::F11;
        default:
            return std::nullopt;
    }
}

std::optional<PadButton> MapButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        default:
            return std::nullopt;
    }
}

// Window coordinates (points, top-left origin) to drawable pixels with a bottom-left origin.
glm::vec2 MousePixels(Uint32 windowId, int x, int y) {
    int w = Screen::width, h = Screen::height;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    const float sx = w > 0 ? static_cast<float>(Screen::width) / w : 1.0f;
    const float sy = h > 0 ? static_cast<float>(Screen::height) / h : 1.0f;
    return {x * sx, Screen::height - y * sy};
}

glm::vec2 FingerPixels(float nx, float ny) {
    return {nx * Screen::width, (1.0f - ny) * Screen::height};
}

void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
        core::log::Info("Gamepad connected: {}", SDL_GameControllerName(pad));
}

void CloseController(SDL_JoystickID instance) {
    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(instance)) {
        core::log::Info("Gamepad disconnected: {}", SDL_GameControllerName(pad));
        SDL_GameControllerClose(pad);
    }
    // Whatever the pad held is let go, so no synthetic touch outlives it.
    Input::InjectStickX(0);
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        Input::InjectButton(static_cast<PadButton>(b), false);
}

void OpenAccelerometer() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && SDL_SensorOpen(i)) {
            core::log::Info("Accelerometer: {}", SDL_SensorGetDeviceName(i));
            return;
        }
}

void HandleMouse(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            Input::InjectTouch(
                0, e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended,
                MousePixels(e.button.windowID, e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return;
            Input::InjectTouch(0, TouchPhase::Moved,
                               MousePixels(e.motion.windowID, e.motion.x, e.motion.y));
            break;
        default:
            break;
    }
}

void HandleFinger(const SDL_Event& e) {
    const glm::vec2 pos = FingerPixels(e.tfinger.x, e.tfinger.y);
    const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
    if (id < 0) return;
    switch (e.type) {
        case SDL_FINGERDOWN:
            Input::InjectTouch(id, TouchPhase::Began, pos);
            break;
        case SDL_FINGERMOTION:
            Input::InjectTouch(id, TouchPhase::Moved, pos);
            break;
        case SDL_FINGERUP:
            Input::InjectTouch(id, TouchPhase::Ended, pos);
            g_fingers.erase(e.tfinger.fingerId);
            break;
        default:
            break;
    }
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (auto key = MapKey(e.key.keysym.sym)) Input::InjectKey(*key, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            HandleMouse(e);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(e);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = MapButton(e.cbutton.button))
                Input::InjectButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                Input::InjectStickX(static_cast<float>(e.caxis.value) / 32767.0f);
            break;
        case SDL_SENSORUPDATE: {
            SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.sensor.which);
            if (!sensor || SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) break;
            // SDL reads +g up at rest; the game expects the Unity-style -g (flat face up: z = -1).
            const float* v = e.sensor.data;
            Input::InjectAcceleration(-glm::vec3(v[0], v[1], v[2]) / SDL_STANDARD_GRAVITY);
            break;
        }
        default:
            break;
    }
}

int g_handler = 0;

}  // namespace

void Input::Install() {
    core::Engine::Install<InputSystem>();
    if (g_handler) return;
    g_handler = platform::App::AddEventHandler(FeedNativeEvent);
    OpenAccelerometer();
}

void Input::FeedNativeEvent(const void* nativeEvent) {
    HandleEvent(*static_cast<const SDL_Event*>(nativeEvent));
}

}  // namespace engine::input
