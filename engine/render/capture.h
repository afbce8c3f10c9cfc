#pragma once
// Pictures of what was drawn: the back buffer after a frame, or a render texture, as images or
// PNG files. Works in a window and offscreen (SDL_VIDEODRIVER=offscreen).
#include "engine/platform/image_file.h"

#include <string>

namespace engine::render {

class RenderTexture;

struct Capture {
    static platform::Image BackBuffer();  // the size of the screen
    static bool WriteBackBuffer(const std::string& pngPath);
    static bool Write(const RenderTexture& texture, const std::string& pngPath);
};

}  // namespace engine::render
