// Ctrl+Q in a window ends the run at once, as closing the window does; Q alone does not.
#include "engine/core/core.h"
#include "engine/platform/app.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using engine::platform::App;
using engine::platform::AppOptions;

namespace {

// Runs the app for at most 30 frames, pushes a Q key press with the given modifier on frame 2 and
// returns the last frame number the hook saw. A run cut short leaves a small number, under 10, and
// a full one reaches at least 29.
int64_t FramesRunPressingOnFrame2(Uint16 mod) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::core::Engine::Reset();
    AppOptions options;
    options.width = 320;
    options.height = 180;
    options.frames = 30;
    options.title = "Sledge test";
    int64_t last = 0;
    const int code = App::Run(options, [&] {
        App::AddFrameHook([mod, &last] {
            last = engine::core::Time::frameCount;
            // The number is stored before this return, so it keeps following the run after frame
            // 2.
            if (last != 2) return;
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_q;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        });
        return true;
    });
    EXPECT_EQ(code, 0);
    return last;
}

TEST(QuitKey, CtrlQEndsTheRunAndQAloneDoesNot) {
    EXPECT_LT(FramesRunPressingOnFrame2(KMOD_LCTRL), 10);
    EXPECT_GE(FramesRunPressingOnFrame2(KMOD_NONE), 29);
}

}  // namespace
