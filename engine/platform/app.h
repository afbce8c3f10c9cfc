#pragma once
// The application loop. Run opens the window and GL 3.3 context (unless headless), then calls
// Engine::Frame once per frame until a quit: the window closes, App::Quit, or the frame or
// time limit of the options. Headless runs and captures use a virtual clock (a fixed frame
// time, no sleeping), so they are deterministic; a window uses the wall clock, paced by the
// frame-rate cap and the display's vertical sync. Every frame's wall time goes to frameStats.
// In a window the options' keys toggle full screen and save the frame as a PNG into
// screenshotDir, and Ctrl+Q ends the run as closing the window does.
#include "engine/platform/frame_stats.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine::platform {

struct AppOptions {
    bool headless = false;
    int64_t frames = -1;          // stop after this many frames (-1: no limit)
    double seconds = -1;          // stop after this much unscaled time (-1: no limit)
    double frameTime = 1.0 / 60;  // the virtual clock's step
    std::string screenshot;       // write the last frame here as PNG, then quit
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string title;
    // Frame-rate cap of a window: -1 takes the "maxFps" setting, and without one the game's
    // Time::targetFrameRate; 0 is unlimited. The "vsync" setting (default on) syncs the swap.
    int maxFps = -1;
    std::string iconFile;     // PNG for the window's icon
    std::string windowClass;  // the desktop id, so the desktop matches windows and menu entry
    // Key names as a settings file writes them ("F11"); empty: no key does it.
    std::string fullscreenKey;
    std::string screenshotKey;
    // The screenshot key writes <screenshotDir>/<local date and time>.png (empty: nothing),
    // then tells onScreenshot where.
    std::string screenshotDir;
    std::function<void(const std::string& path)> onScreenshot;
    // Once after the last frame, while its scene still stands (a final report of what it shows).
    std::function<void()> onLastFrame;
};

class App {
  public:
    // startup runs once the platform is up (store, context); returning false ends with 1, and
    // a Quit during it ends the run before the first frame with the Quit's code.
    static int Run(const AppOptions& options, const std::function<bool()>& startup);
    static void Quit(int exitCode = 0);
    static bool headless();
    static bool virtualClock();
    // Handlers receive a pointer to the platform's native event (an SDL_Event); only engine
    // .cpp files look inside it.
    static int AddEventHandler(std::function<void(const void* nativeEvent)> handler);
    static void RemoveEventHandler(int id);
    // Runs after every frame, on the main thread (service polls: HTTP answers and the like).
    static int AddFrameHook(std::function<void()> hook);
    static void SetFullscreen(bool on);
    // The frames of the last (or current) run; cleared when a run starts.
    static const FrameStats& frameStats();
    // A hidden window's GL context with the game's attributes, for tests, benchmarks and tools
    // that draw without running the loop (honours SDL_VIDEODRIVER, offscreen unless set).
    static bool OpenHiddenContext(int width, int height);
};

}  // namespace engine::platform
