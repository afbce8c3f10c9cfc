/*
 * Takes SDL's figure first and replaces it with the GLX drawable's size when the x11 driver runs
 * and a context is current.
 */
#include "engine/platform/drawable_size.h"

#include <SDL.h>

#include <cstring>

#if __has_include(<epoxy/glx.h>)
#include <epoxy/glx.h>
#define ENGINE_HAS_GLX 1
#endif

namespace engine::platform {

void ReadDrawableSize(SDL_Window* window, int& width, int& height) {
    SDL_GL_GetDrawableSize(window, &width, &height);
#ifdef ENGINE_HAS_GLX
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return;
    unsigned w = 0, h = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
    // Both start at 0, so a query that fills in nothing leaves SDL's figure standing.
    if (w > 0 && h > 0) {
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
#endif
}

}  // namespace engine::platform
