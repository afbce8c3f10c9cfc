#include "engine/platform/app.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/drawable_size.h"
#include "engine/platform/image_file.h"
#include "engine/platform/screen.h"
#include "engine/platform/settings.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <thread>
#include <utility>
#include <vector>

namespace engine::platform {

using core::log::Error;
using core::log::Info;

namespace {
struct State {
    bool running = false;
    int exitCode = 0;
    bool headless = false;
    bool virtualClock = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::vector<std::pair<int, std::function<void(const void*)>>> handlers;
    std::vector<std::pair<int, std::function<void()>>> hooks;
    int nextId = 0;
    FrameStats frames;
    bool screenshotWanted = false;  // its key went down: save the frame once it is drawn
    SDL_Keycode fullscreenKey = SDLK_UNKNOWN;
    SDL_Keycode screenshotKey = SDLK_UNKNOWN;
    // Frames left in which to read the drawable's size again: a window manager grants a size
    // change a moment after SDL announces it, or never.
    int sizeCheckFrames = 0;
} g;

constexpr int kSizeCheckFrames = 90;

void CheckDrawableSize() {
    if (g.sizeCheckFrames <= 0 || !g.window) return;
    --g.sizeCheckFrames;
    ReadDrawableSize(g.window, Screen::width, Screen::height);
}

// The options name keys as the settings file does; SDL knows F1-F12, letters and the like by
// the same names.
SDL_Keycode KeyCode(const std::string& name, const char* use) {
    if (name.empty()) return SDLK_UNKNOWN;
    const SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
    if (k == SDLK_UNKNOWN) Error("Unknown key '{}' for {}: no key does it", name, use);
    return k;
}

// The sky of an empty scene: renderers draw over it.
constexpr float kSky[3] = {0.55f, 0.75f, 0.95f};

void SetGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

void SetWindowIcon(const std::string& file) {
    Image icon;
    if (file.empty() || !ReadPng(file, icon)) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(g.window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

bool ShaderLevel3() {
    return epoxy_gl_version() >= (epoxy_is_desktop_gl() ? 33 : 30);
}

bool OpenWindow(const AppOptions& o) {
    if (!o.windowClass.empty()) {  // SDL reads these from the environment at start-up
        setenv("SDL_VIDEO_X11_WMCLASS", o.windowClass.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.windowClass.c_str(), 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        Error(
            "No display available ({}). Run with SDL_VIDEODRIVER=offscreen to render without "
            "a display, or with --headless to play without rendering.",
            SDL_GetError());
        return false;
    }
    SetGlAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                o.width, o.height, flags);
    if (!g.window) {
        Error(
            "Cannot open a window ({}). Run with SDL_VIDEODRIVER=offscreen to render without a "
            "display, or with --headless.",
            SDL_GetError());
        return false;
    }
    SetWindowIcon(o.iconFile);
    g.context = SDL_GL_CreateContext(g.window);
    if (!g.context) {
        Error("Cannot create an OpenGL 3.3 core context ({})", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(g.window, g.context);
    ReadDrawableSize(g.window, Screen::width, Screen::height);
    Screen::fullScreen = o.fullscreen;
    Screen::hasDisplay = true;
    Screen::shaderLevel3 = ShaderLevel3();
    Info("OpenGL {} on {} ({}x{})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
         reinterpret_cast<const char*>(glGetString(GL_RENDERER)), Screen::width, Screen::height);
    return true;
}

void CloseWindow() {
    if (g.context) SDL_GL_DeleteContext(g.context);
    if (g.window) SDL_DestroyWindow(g.window);
    g.context = nullptr;
    g.window = nullptr;
    Screen::hasDisplay = false;
    Screen::shaderLevel3 = false;
    SDL_Quit();
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            App::Quit(0);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && g.window) {
                ReadDrawableSize(g.window, Screen::width, Screen::height);
                g.sizeCheckFrames = kSizeCheckFrames;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                core::Engine::BroadcastApplicationFocus(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                core::Engine::BroadcastApplicationFocus(false);
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat || e.key.keysym.sym == SDLK_UNKNOWN) break;
            if (e.key.keysym.sym == g.fullscreenKey) App::SetFullscreen(!Screen::fullScreen);
            if (e.key.keysym.sym == g.screenshotKey) g.screenshotWanted = true;
            if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) App::Quit(0);
            break;
        default:
            break;
    }
    auto handlers = g.handlers;
    for (auto& [id, h] : handlers) h(&e);
}

// A new file named by the local date and time; a second shot in the same second gets "-2".
std::filesystem::path ScreenshotPath(const std::filesystem::path& dir) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::filesystem::path path = dir / (std::string(stamp) + ".png");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = dir / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    return path;
}

void SaveScreenshot(const AppOptions& o) {
    g.screenshotWanted = false;
    if (o.screenshotDir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(o.screenshotDir, ec);
    if (ec) {
        Error("Cannot create the screenshot folder {}: {}", o.screenshotDir, ec.message());
        return;
    }
    const std::string path = ScreenshotPath(o.screenshotDir).string();
    if (!WritePng(path, ReadFramebuffer(Screen::width, Screen::height))) return;
    Info("Screenshot saved to {}", path);
    if (o.onScreenshot) o.onScreenshot(path);
}

// A headless run starts no part of SDL (SDL is opened only for a window): Ctrl+C and a
// termination end it as they end a window, at the end of the frame, with its saves written.
volatile std::sig_atomic_t g_quitSignal = 0;

void OnQuitSignal(int) {
    g_quitSignal = 1;
}

void CatchQuitSignals() {
    g_quitSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM}) sigaction(sig, &action, nullptr);
}

void PumpEvents() {
    if (g_quitSignal) App::Quit(0);
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

// Read after start-up, which loads the settings file. A virtual clock never waits for the
// display.
void ApplySwapInterval() {
    if (!g.window) return;
    const bool vsync = !g.virtualClock && Settings::GetInt("vsync", 1) != 0;
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync)
        Info("No vertical sync here ({}); frames are paced by the cap alone", SDL_GetError());
}

int FrameCap(const AppOptions& o) {
    if (o.maxFps >= 0) return o.maxFps;
    if (Settings::Has("maxFps")) return static_cast<int>(Settings::GetInt("maxFps", 0));
    return core::Time::targetFrameRate;
}

class Clock {
  public:
    double Now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// Sleeps out what is left of the frame's share of a second under the cap.
void Pace(const Clock& clock, double frameStart, int cap) {
    if (cap <= 0) return;
    const double left = 1.0 / cap - (clock.Now() - frameStart);
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

// At most two frames queued on the GL side. A window's swap throttles by itself, but an
// offscreen surface's does not: the driver would queue frame after frame (and their buffers)
// without bound, and the frame times would measure only the queuing.
class FramesInFlight {
  public:
    void Push() {
        fences_[next_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        next_ = (next_ + 1) % kFrames;
        if (GLsync oldest = static_cast<GLsync>(fences_[next_])) {
            glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, UINT64_MAX);
            glDeleteSync(oldest);
            fences_[next_] = nullptr;
        }
    }
    void Clear() {
        for (void*& f : fences_) {
            if (f) glDeleteSync(static_cast<GLsync>(f));
            f = nullptr;
        }
    }

  private:
    static constexpr int kFrames = 2;
    void* fences_[kFrames] = {};
    int next_ = 0;
};

void Capture(const std::string& path) {
    glFinish();
    if (WritePng(path, ReadFramebuffer(Screen::width, Screen::height)))
        Info("Screenshot written to {}", path);
    else
        g.exitCode = 1;
}

// glibc raises its threshold for mapping a large block on its own to the size of each mapped
// block freed; the level's build frees many (meshes, pictures, decoded files), after which the
// blocks of that size come from the heap and stay there, resident, once freed. A fixed threshold
// gives them back to the system. Fixing it also fixes the threshold for trimming the heap's top
// at 128 kB, so the driver's buffers for each frame's draws were handed back and faulted in again
// every frame (about a fifth of the main thread's time on llvmpipe): up to 8 MiB of free top stays.
void KeepLargeBlocksMapped() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
}

}  // namespace

bool App::headless() {
    return g.headless;
}
bool App::virtualClock() {
    return g.virtualClock;
}

void App::Quit(int exitCode) {
    g.running = false;
    g.exitCode = exitCode;
}

int App::AddEventHandler(std::function<void(const void*)> handler) {
    g.handlers.push_back({++g.nextId, std::move(handler)});
    return g.nextId;
}

void App::RemoveEventHandler(int id) {
    std::erase_if(g.handlers, [id](auto& h) { return h.first == id; });
}

int App::AddFrameHook(std::function<void()> hook) {
    g.hooks.push_back({++g.nextId, std::move(hook)});
    return g.nextId;
}

void App::SetFullscreen(bool on) {
    if (!g.window) return;
    if (SDL_SetWindowFullscreen(g.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        Screen::fullScreen = on;
        ReadDrawableSize(g.window, Screen::width, Screen::height);
        g.sizeCheckFrames = kSizeCheckFrames;
    }
}

const FrameStats& App::frameStats() {
    return g.frames;
}

bool App::OpenHiddenContext(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Error("No GL context: {}", SDL_GetError());
        return false;
    }
    SetGlAttributes();
    SDL_Window* window =
        SDL_CreateWindow("", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
        Error("No GL context: {}", SDL_GetError());
        return false;
    }
    Screen::width = width;
    Screen::height = height;
    Screen::hasDisplay = true;
    Screen::shaderLevel3 = ShaderLevel3();
    return true;
}

int App::Run(const AppOptions& o, const std::function<bool()>& startup) {
    KeepLargeBlocksMapped();
    g.headless = o.headless;
    g.virtualClock = o.headless || !o.screenshot.empty();
    g.exitCode = 0;
    g.screenshotWanted = false;
    core::SceneManager::deterministicLoads = g.virtualClock;
    if (o.headless) {
        if (!o.screenshot.empty()) {
            Error("--screenshot needs rendering; drop --headless (use SDL_VIDEODRIVER=offscreen)");
            return 1;
        }
        Screen::width = o.width;
        Screen::height = o.height;
        Screen::hasDisplay = false;
        CatchQuitSignals();
    } else if (!OpenWindow(o)) {
        CloseWindow();
        return 1;
    } else {  // SDL knows its key names once the video is up
        g.fullscreenKey = KeyCode(o.fullscreenKey, "full screen");
        g.screenshotKey = KeyCode(o.screenshotKey, "screenshots");
    }
    // A Quit during start-up (a file that cannot be read, say) ends the run before its first
    // frame, with its exit code.
    g.running = true;
    const bool started = !startup || startup();
    if (!started || !g.running) {
        core::Engine::Reset();
        if (!o.headless) CloseWindow();
        g.handlers.clear();
        g.hooks.clear();
        return started ? g.exitCode : 1;
    }

    ApplySwapInterval();
    g.frames.Clear();
    const Clock clock;
    FramesInFlight inFlight;
    double last = clock.Now();
    while (g.running) {
        const double start = clock.Now();
        const double dt = g.virtualClock ? o.frameTime : start - last;
        last = start;
        PumpEvents();
        CheckDrawableSize();
        if (Screen::hasDisplay) {
            glViewport(0, 0, Screen::width, Screen::height);
            glClearColor(kSky[0], kSky[1], kSky[2], 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        core::Engine::Frame(dt);
        auto hooks = g.hooks;
        for (auto& [id, h] : hooks) h();

        const bool lastFrame = (o.frames >= 0 && core::Time::frameCount >= o.frames) ||
                               (o.seconds >= 0 && core::Time::unscaledTime >= o.seconds - 1e-9);
        if (g.screenshotWanted && Screen::hasDisplay) SaveScreenshot(o);
        if (lastFrame && !o.screenshot.empty() && Screen::hasDisplay) Capture(o.screenshot);
        if (Screen::hasDisplay) {
            SDL_GL_SwapWindow(g.window);
            inFlight.Push();
        }
        if (!g.virtualClock && !lastFrame) Pace(clock, start, FrameCap(o));
        g.frames.Add(clock.Now() - start);
        if (lastFrame) break;
    }
    if (o.onLastFrame) o.onLastFrame();
    inFlight.Clear();
    core::Engine::Reset();  // objects' OnDestroy run while the context still exists
    if (!o.headless) CloseWindow();
    g.handlers.clear();
    g.hooks.clear();
    return g.exitCode;
}

}  // namespace engine::platform
