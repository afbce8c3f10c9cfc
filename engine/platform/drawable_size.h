#pragma once
// The size of the window's GL drawable as the display server has it. SDL reports the size it
// asked for: without a window manager a full-screen request is not granted, yet SDL says the
// window has the screen's size. Under X the current GLX drawable tells the truth; elsewhere
// SDL's figure stands.
struct SDL_Window;

namespace engine::platform {

// Writes the drawable's size in pixels; the current GL context must be the window's.
void ReadDrawableSize(SDL_Window* window, int& width, int& height);

}  // namespace engine::platform
