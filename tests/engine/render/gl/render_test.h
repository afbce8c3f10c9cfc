#pragma once
// Fixture for tests that draw: one offscreen GL 3.3 core context for the whole test program
// (SDL_VIDEODRIVER=offscreen unless set), a 1280x720 back buffer, and frame capture helpers.
#include "engine/platform/image_file.h"
#include "tests/support/engine_test.h"

#include <glm/glm.hpp>

namespace render_test {

class RenderTest : public testing_support::EngineTest {
  protected:
    void SetUp() override;
    // Runs frames the way the app does (clear, frame) and returns the back buffer.
    static engine::platform::Image DrawFrames(int frames);
};

// Average colour (0..1) of a pixel rectangle.
glm::vec3 Average(const engine::platform::Image& image, int x0, int y0, int x1, int y1);
glm::vec3 Pixel(const engine::platform::Image& image, int x, int y);
// Where a test writes pictures for a person to look at.
std::string OutputPath(const std::string& name);

}  // namespace render_test
