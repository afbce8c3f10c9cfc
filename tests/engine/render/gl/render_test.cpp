#include "tests/engine/render/gl/render_test.h"

#include "engine/platform/screen.h"
#include "engine/render/capture.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>

namespace render_test {

namespace {
bool OpenContext() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("render test", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return false;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    return context && SDL_GL_MakeCurrent(window, context) == 0;
}
}  // namespace

void RenderTest::SetUp() {
    static const bool ok = OpenContext();
    ASSERT_TRUE(ok) << SDL_GetError();
    EngineTest::SetUp();
    engine::platform::Screen::width = 1280;
    engine::platform::Screen::height = 720;
    engine::platform::Screen::hasDisplay = true;
}

engine::platform::Image RenderTest::DrawFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 1280, 720);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RunFrames(1);
    }
    return engine::render::Capture::BackBuffer();
}

glm::vec3 Average(const engine::platform::Image& img, int x0, int y0, int x1, int y1) {
    glm::dvec3 sum(0.0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += glm::dvec3(Pixel(img, x, y));
    return glm::vec3(sum / static_cast<double>((x1 - x0) * (y1 - y0)));
}

glm::vec3 Pixel(const engine::platform::Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

std::string OutputPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "sledge-render-tests";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

}  // namespace render_test
