// SDL2 is opened at its first call, not with the program: a headless run, which makes no window,
// reads no pad and draws nothing, maps neither SDL nor the forty-odd video, sound-server and
// input libraries below it. The functions the engine calls are defined here and forward to SDL's
// own. Before SDL is opened there is no window, context or event, and the questions about them
// are answered as SDL answers them before it is started, without opening it. A library that
// cannot be opened is named in the log; SDL_Init then fails and SDL_GetError says why.
#include "engine/core/log.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>

namespace {

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

std::atomic<bool> g_opened{false};

void* Sdl() {
    static void* const handle = [] {
        void* h = dlopen(kSdlLibrary, RTLD_LAZY | RTLD_LOCAL);
        if (!h) {
            const char* why = dlerror();
            engine::core::log::Error("{} cannot be loaded: {}", kSdlLibrary,
                                     why ? why : "not found");
        }
        g_opened = h != nullptr;
        return h;
    }();
    return handle;
}

bool SdlOpened() {
    return g_opened;
}

}  // namespace

// SDL's function of the same name, looked up once.
#define SLEDGE_FROM_SDL(name)                                                                \
    static const auto fn = [] {                                                              \
        void* library = Sdl();                                                               \
        return library ? reinterpret_cast<decltype(&name)>(dlsym(library, #name)) : nullptr; \
    }()

extern "C" {

SDL_Surface* SDL_CreateRGBSurfaceWithFormatFrom(void* pixels, int width, int height, int depth,
                                                int pitch, Uint32 format) {
    SLEDGE_FROM_SDL(SDL_CreateRGBSurfaceWithFormatFrom);
    return fn ? fn(pixels, width, height, depth, pitch, format) : nullptr;
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    SLEDGE_FROM_SDL(SDL_CreateWindow);
    return fn ? fn(title, x, y, w, h, flags) : nullptr;
}

void SDL_DestroyWindow(SDL_Window* window) {
    SLEDGE_FROM_SDL(SDL_DestroyWindow);
    if (fn) fn(window);
}

void SDL_DisableScreenSaver(void) {
    if (!SdlOpened()) return;  // nothing is up yet
    SLEDGE_FROM_SDL(SDL_DisableScreenSaver);
    if (fn) fn();
}

void SDL_EnableScreenSaver(void) {
    if (!SdlOpened()) return;  // nothing is up yet
    SLEDGE_FROM_SDL(SDL_EnableScreenSaver);
    if (fn) fn();
}

void SDL_FreeSurface(SDL_Surface* surface) {
    SLEDGE_FROM_SDL(SDL_FreeSurface);
    if (fn) fn(surface);
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    SLEDGE_FROM_SDL(SDL_GL_CreateContext);
    return fn ? fn(window) : nullptr;
}

void SDL_GL_DeleteContext(SDL_GLContext context) {
    SLEDGE_FROM_SDL(SDL_GL_DeleteContext);
    if (fn) fn(context);
}

SDL_GLContext SDL_GL_GetCurrentContext(void) {
    if (!SdlOpened()) return nullptr;  // nothing is up yet
    SLEDGE_FROM_SDL(SDL_GL_GetCurrentContext);
    return fn ? fn() : nullptr;
}

void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
    SLEDGE_FROM_SDL(SDL_GL_GetDrawableSize);
    if (fn) fn(window, w, h);
}

int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
    SLEDGE_FROM_SDL(SDL_GL_MakeCurrent);
    return fn ? fn(window, context) : -1;
}

int SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
    SLEDGE_FROM_SDL(SDL_GL_SetAttribute);
    return fn ? fn(attr, value) : -1;
}

int SDL_GL_SetSwapInterval(int interval) {
    SLEDGE_FROM_SDL(SDL_GL_SetSwapInterval);
    return fn ? fn(interval) : -1;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    SLEDGE_FROM_SDL(SDL_GL_SwapWindow);
    if (fn) fn(window);
}

int SDL_GameControllerAddMappingsFromRW(SDL_RWops* rw, int freerw) {
    SLEDGE_FROM_SDL(SDL_GameControllerAddMappingsFromRW);
    return fn ? fn(rw, freerw) : -1;
}

void SDL_GameControllerClose(SDL_GameController* gamecontroller) {
    SLEDGE_FROM_SDL(SDL_GameControllerClose);
    if (fn) fn(gamecontroller);
}

SDL_GameController* SDL_GameControllerFromInstanceID(SDL_JoystickID joyid) {
    SLEDGE_FROM_SDL(SDL_GameControllerFromInstanceID);
    return fn ? fn(joyid) : nullptr;
}

const char* SDL_GameControllerName(SDL_GameController* gamecontroller) {
    SLEDGE_FROM_SDL(SDL_GameControllerName);
    return fn ? fn(gamecontroller) : nullptr;
}

SDL_GameController* SDL_GameControllerOpen(int joystick_index) {
    SLEDGE_FROM_SDL(SDL_GameControllerOpen);
    return fn ? fn(joystick_index) : nullptr;
}

const char* SDL_GetCurrentVideoDriver(void) {
    SLEDGE_FROM_SDL(SDL_GetCurrentVideoDriver);
    return fn ? fn() : nullptr;
}

const char* SDL_GetError(void) {
    SLEDGE_FROM_SDL(SDL_GetError);
    return fn ? fn() : "libSDL2-2.0.so.0 cannot be loaded";
}

SDL_Keycode SDL_GetKeyFromName(const char* name) {
    SLEDGE_FROM_SDL(SDL_GetKeyFromName);
    return fn ? fn(name) : SDLK_UNKNOWN;
}

SDL_Window* SDL_GetWindowFromID(Uint32 id) {
    SLEDGE_FROM_SDL(SDL_GetWindowFromID);
    return fn ? fn(id) : nullptr;
}

void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
    SLEDGE_FROM_SDL(SDL_GetWindowSize);
    if (fn) fn(window, w, h);
}

int SDL_Init(Uint32 flags) {
    SLEDGE_FROM_SDL(SDL_Init);
    return fn ? fn(flags) : -1;
}

int SDL_InitSubSystem(Uint32 flags) {
    SLEDGE_FROM_SDL(SDL_InitSubSystem);
    return fn ? fn(flags) : -1;
}

SDL_bool SDL_IsGameController(int joystick_index) {
    SLEDGE_FROM_SDL(SDL_IsGameController);
    return fn ? fn(joystick_index) : SDL_FALSE;
}

int SDL_NumSensors(void) {
    SLEDGE_FROM_SDL(SDL_NumSensors);
    return fn ? fn() : -1;
}

int SDL_PollEvent(SDL_Event* event) {
    if (!SdlOpened()) return 0;  // nothing is up yet
    SLEDGE_FROM_SDL(SDL_PollEvent);
    return fn ? fn(event) : -1;
}

void SDL_Quit(void) {
    if (!SdlOpened()) return;  // nothing is up yet
    SLEDGE_FROM_SDL(SDL_Quit);
    if (fn) fn();
}

SDL_RWops* SDL_RWFromFile(const char* file, const char* mode) {
    SLEDGE_FROM_SDL(SDL_RWFromFile);
    return fn ? fn(file, mode) : nullptr;
}

SDL_Sensor* SDL_SensorFromInstanceID(SDL_SensorID instance_id) {
    SLEDGE_FROM_SDL(SDL_SensorFromInstanceID);
    return fn ? fn(instance_id) : nullptr;
}

const char* SDL_SensorGetDeviceName(int device_index) {
    SLEDGE_FROM_SDL(SDL_SensorGetDeviceName);
    return fn ? fn(device_index) : nullptr;
}

SDL_SensorType SDL_SensorGetDeviceType(int device_index) {
    SLEDGE_FROM_SDL(SDL_SensorGetDeviceType);
    return fn ? fn(device_index) : SDL_SENSOR_INVALID;
}

SDL_SensorType SDL_SensorGetType(SDL_Sensor* sensor) {
    SLEDGE_FROM_SDL(SDL_SensorGetType);
    return fn ? fn(sensor) : SDL_SENSOR_INVALID;
}

SDL_Sensor* SDL_SensorOpen(int device_index) {
    SLEDGE_FROM_SDL(SDL_SensorOpen);
    return fn ? fn(device_index) : nullptr;
}

int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
    SLEDGE_FROM_SDL(SDL_SetWindowFullscreen);
    return fn ? fn(window, flags) : -1;
}

void SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon) {
    SLEDGE_FROM_SDL(SDL_SetWindowIcon);
    if (fn) fn(window, icon);
}

Uint32 SDL_WasInit(Uint32 flags) {
    if (!SdlOpened()) return 0;  // nothing is up yet
    SLEDGE_FROM_SDL(SDL_WasInit);
    return fn ? fn(flags) : 0;
}

}  // extern "C"
