/*
 * Reads pixels back from framebuffer 0 or a render texture and passes them to the platform layer
 * for PNG output.
 */
#include "engine/render/capture.h"

#include "engine/platform/screen.h"
#include "engine/render/render_texture.h"

#include <epoxy/gl.h>

namespace engine::render {

platform::Image Capture::BackBuffer() {
    // Framebuffer 0 stays bound afterwards, so later drawing elsewhere must bind its own target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFinish();
    return platform::ReadFramebuffer(platform::Screen::width, platform::Screen::height);
}

bool Capture::WriteBackBuffer(const std::string& pngPath) {
    return platform::WritePng(pngPath, BackBuffer());
}

bool Capture::Write(const RenderTexture& texture, const std::string& pngPath) {
    return platform::WritePng(pngPath, texture.ReadPixels());
}

}  // namespace engine::render
