// The platform seam of Input: SDL events become Input's feed, and a System brings the state up
// to date once per frame even when nothing reads it (so tilt ramps on frame time).
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/platform/screen.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

namespace engine::input {

namespace {

using platform::Screen;

class InputSystem : public core::System {
  public:
    // Sync does its work once per frame, so it makes no difference whether a reader got there
    // first.
    void Animate() override { Input::Sync(); }
};

// SDL finger ids are arbitrary 64-bit values; the game sees small ones, the lowest free from 1
// (the mouse is 0).
std::map<SDL_FingerID, int> g_fingers;
core::OnReset g_reset([] { g_fingers.clear(); });

// create is set only for a finger going down. A finger without an entry, such as one still down
// after g_reset has run, gets -1, and HandleFinger drops its events.
int FingerId(SDL_FingerID sdl, bool create) {
    if (auto it = g_fingers.find(sdl); it != g_fingers.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    while (std::any_of(g_fingers.begin(), g_fingers.end(), [&](auto& f) { return f.second == id; }))
        ++id;
    g_fingers[sdl] = id;
    return id;
}

struct KeyCode {
    SDL_Keycode sdl;
    Key key;
};

// Letters, digits and function keys run in order on both sides.
std::optional<Key> MapRange(SDL_Keycode k, SDL_Keycode first, SDL_Keycode last, Key firstKey) {
    if (k < first || k > last) return std::nullopt;
    // Depends on the order in ENGINE_INPUT_KEYS: SDLK_c is SDLK_a + 2, so it becomes Key::A + 2,
    // which is Key::C. A key inserted into a run would shift those after it.
    return static_cast<Key>(static_cast<int>(firstKey) + (k - first));
}

std::optional<Key> MapKey(SDL_Keycode k) {
    if (auto key = MapRange(k, SDLK_a, SDLK_z, Key::A)) return key;
    if (auto key = MapRange(k, SDLK_0, SDLK_9, Key::Digit0)) return key;
    if (auto key = MapRange(k, SDLK_F1, SDLK_F12, Key::F1)) return key;
    // Return and the keypad's Enter share one Key, so Input holds one state for both and letting
    // either go releases it.
    static constexpr KeyCode kOthers[] = {
        {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},
        {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_AC_BACK, Key::Escape},  // a phone's back button
        {SDLK_SPACE, Key::Space},
        {SDLK_RETURN, Key::Enter},
        {SDLK_KP_ENTER, Key::Enter},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_TAB, Key::Tab},
        {SDLK_LSHIFT, Key::LeftShift},
        {SDLK_RSHIFT, Key::RightShift},
        {SDLK_LCTRL, Key::LeftCtrl},
        {SDLK_RCTRL, Key::RightCtrl},
        {SDLK_LALT, Key::LeftAlt},
        {SDLK_RALT, Key::RightAlt},
    };
    for (const KeyCode& c : kOthers)
        if (c.sdl == k) return c.key;
    return std::nullopt;
}

// SDL's buttons run in the order of ours, up to the D-pad's last.
std::optional<PadButton> MapButton(Uint8 b) {
    // Checks only the end of the run, which catches a button added or removed before it but not
    // two swapped.
    static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(PadButton::DpadRight));
    // Later SDL buttons are dropped, so they cannot land on StickLeft and StickRight, which come
    // from the stick's position.
    if (b > SDL_CONTROLLER_BUTTON_DPAD_RIGHT) return std::nullopt;
    return static_cast<PadButton>(b);
}

// Window coordinates (points, top-left origin) to drawable pixels with a bottom-left origin.
glm::vec2 MousePixels(Uint32 windowId, int x, int y) {
    // The two sizes differ on high-density displays: in a window of 800 x 600 points with 1600 x
    // 1200 pixels, (100, 50) becomes (200, 1100). An unknown window falls back to a scale of 1.
    int w = Screen::width, h = Screen::height;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    const float sx = w > 0 ? static_cast<float>(Screen::width) / w : 1.0f;
    const float sy = h > 0 ? static_cast<float>(Screen::height) / h : 1.0f;
    return {x * sx, Screen::height - y * sy};
}

// SDL gives finger positions as 0 to 1 from the top left: (0.5, 0.25) on 1000 x 800 pixels is
// (500, 600).
glm::vec2 FingerPixels(float nx, float ny) {
    return {nx * Screen::width, (1.0f - ny) * Screen::height};
}

// SDL sends controller button and axis events only for opened controllers. The added event carries
// a device index, while the removed event carries the instance id that CloseController takes.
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
    // Includes StickLeft and StickRight. Buttons that were not held are ignored in ApplyButton, so
    // the loop need not know which were.
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        Input::InjectButton(static_cast<PadButton>(b), false);
}

void OpenAccelerometer() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    // Stops at the first accelerometer that opens and leaves it open, as SDL reports updates only
    // for open sensors.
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
            // SDL can also report touches as mouse events from SDL_TOUCH_MOUSEID; letting them in
            // would add finger 0 on top of the real finger.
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
            // From here the id is free for the next finger, even while this one's Ended still
            // waits in Input's queue.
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
            // Only the left stick's sideways axis is used. Its range is -32768 to 32767, so full
            // left comes out just below -1, and Apply clamps it.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                Input::InjectStickX(static_cast<float>(e.caxis.value) / 32767.0f);
            break;
        case SDL_SENSORUPDATE: {
            SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.sensor.which);
            if (!sensor || SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) break;
            // SDL reads +g up at rest; the game expects the Unity-style -g (flat face up: z = -1).
            const float* v = e.sensor.data;
            // SDL's values are in metres per second squared: lying flat, (0, 0, 9.80665) becomes
            // (0, 0, -1).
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
    // A second handler would feed each event twice, and a doubled Began cancels the touch it
    // repeats.
    if (g_handler) return;
    g_handler = platform::App::AddEventHandler(FeedNativeEvent);
    OpenAccelerometer();
}

int Input::AddPadMappings(const std::string& path) {
    std::error_code ec;
    // With ec the check fails without throwing; a path that cannot be checked counts as missing
    // and gives 0.
    if (!std::filesystem::exists(path, ec)) return 0;
    const int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (added < 0)
        core::log::Error("Gamepad mappings: cannot read {}: {}", path, SDL_GetError());
    else
        core::log::Info("Gamepad mappings: {} from {}", added, path);
    return added;
}

// The pointer must be to a valid SDL_Event; neither null nor type is checked. Positions become
// pixels now, with the current screen size, not when the event takes effect.
void Input::FeedNativeEvent(const void* nativeEvent) {
    HandleEvent(*static_cast<const SDL_Event*>(nativeEvent));
}

}  // namespace engine::input
