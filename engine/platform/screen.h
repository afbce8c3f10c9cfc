#pragma once
// The drawable surface as the game sees it: its size in pixels (updated on resize), whether
// it is full screen, and the safe area (the part not covered by notches or system bars).
#include <glm/glm.hpp>

#include <algorithm>

namespace engine::platform {

// A rectangle in screen pixels, origin at the bottom left, y up: as GL, the UI's layout, touches
// and the safe area count.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    Rect Intersect(const Rect& o) const {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool operator==(const Rect&) const = default;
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
