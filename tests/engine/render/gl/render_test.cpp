/*
 * Opens the drawing tests' shared context and reads pixels back from what they draw. SetUp
 * prepares the screen before each test, DrawFrames clears and runs frames and returns the back
 * buffer as an image, and Pixel and Average turn that image into colours from 0 to 1.
 */
#include "tests/engine/render/gl/render_test.h"

#include "engine/platform/app.h"
#include "engine/platform/screen.h"
#include "engine/render/capture.h"

#include <epoxy/gl.h>

#include <filesystem>

namespace render_test {

void RenderTest::SetUp() {
    // A static local: the context is opened on the first SetUp, and later tests reuse it and its
    // result.
    static const bool ok = engine::platform::App::OpenHiddenContext(1280, 720);
    ASSERT_TRUE(ok);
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
    // Rows are packed, four bytes a pixel: (640, 360) at width 1280 starts at byte 1843200 + 2560
    // = 1845760.
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

std::string OutputPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "sledge-render-tests";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

}  // namespace render_test
