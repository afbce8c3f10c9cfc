#pragma once
// The drawable surface as the game sees it: its size in pixels (updated on resize), whether
// it is full screen, and the safe area (the part not covered by notches or system bars).
namespace engine::platform {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96.0f;
    static inline bool fullScreen = false;
    static inline bool hasDisplay = false;  // a GL context exists and frames are drawn
    // The context runs the game's shaders (desktop GL 3.3 core or GLES 3.0 and up).
    static inline bool shaderLevel3 = false;
    static Rect safeArea() { return {0, 0, static_cast<float>(width), static_cast<float>(height)}; }
};

}  // namespace engine::platform
